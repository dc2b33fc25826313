#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace pc {

// Status byte of the BIOS printer service (int 17h), as returned in AH.
namespace printer_status {
constexpr std::uint8_t kTimeOut = 0x01;
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kAcknowledge = 0x40;
constexpr std::uint8_t kNotBusy = 0x80;
// A printer that took the byte and is ready for the next one.
constexpr std::uint8_t kReady = kSelected | kNotBusy;
}  // namespace printer_status

// The parallel ports as the BIOS printer service sees them. Port 0 is LPT1.
class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  // int 17h function 00h: print one byte, answer the printer status.
  virtual std::uint8_t PrintByte(std::uint8_t port, std::uint8_t byte) = 0;
  // Called whenever the program waits for the user: a port that holds bytes back hands them
  // on here and ends the print job. A failure ends the run with a run-time error.
  virtual void EndJob() {}
  // What the host knows of why the printer last failed, in words for the user; empty when it
  // has not failed or cannot tell.
  virtual std::string FailureReason() const { return {}; }
  // The name of the print job the next bytes begin, as a print spooler lists it; a port with
  // no spooler behind it has nowhere to show it.
  virtual void NameJob(const std::string& /*name*/) {}
  // What the host has to tell of the prints once the run is over, a line each; empty if
  // nothing.
  virtual std::string Notes() const { return {}; }
};

// No printer attached: every byte finds the port not selected, with an I/O error. `reason`
// tells the user why there is none, once a print has found the port so.
class NoPrinter final : public ParallelPort {
 public:
  explicit NoPrinter(std::string reason = {}) : reason_(std::move(reason)) {}
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t) override {
    refused_ = true;
    return printer_status::kIoError;
  }
  std::string FailureReason() const override { return refused_ ? reason_ : std::string(); }

 private:
  std::string reason_;
  bool refused_ = false;
};

}  // namespace pc
