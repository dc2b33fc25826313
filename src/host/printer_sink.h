#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace host {

// How handing bytes on to the real printer went.
enum class SinkResult {
  kOk,
  kNoSpace,  // ENOSPC: the emulated printer is out of paper
  kFault,    // anything else: a device write fault
};

// Where the emulated LPT1's bytes really go. A job runs from Begin() to End(); the port calls
// Begin() at the first byte printed after a wait and End() at the next wait.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual SinkResult Begin() = 0;
  virtual SinkResult Write(std::span<const std::uint8_t> bytes) = 0;
  // Ends the job; after a failure it only releases what the job holds.
  virtual SinkResult End() = 0;
  // The BIOS printer status of a printer device, read from the device; nullopt for sinks that
  // cannot tell.
  virtual std::optional<std::uint8_t> Status() { return std::nullopt; }
  // Why the last call that did not answer kOk failed, in words for the user.
  const std::string& failure() const { return failure_; }

 protected:
  SinkResult Failed(SinkResult result, std::string why) {
    failure_ = std::move(why);
    return result;
  }
  // A failed system call: ENOSPC is out of paper, anything else a fault; `what` and the
  // system's words for `error_number`.
  SinkResult FailedWithErrno(int error_number, const std::string& what);

 private:
  std::string failure_;
};

// A file or device, opened at the start of each job and bytes appended.
std::unique_ptr<PrinterSink> MakeFileSink(std::string path);
// A command run through sh -c for each job, the job on its standard input.
std::unique_ptr<PrinterSink> MakeCommandSink(std::string command);
// A raw TCP connection for each job, as network printers take on port 9100.
std::unique_ptr<PrinterSink> MakeTcpSink(std::string host, int port);

}  // namespace host
