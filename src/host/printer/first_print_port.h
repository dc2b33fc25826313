#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "pc/parallel_port.h"

namespace host {

// A port made when the program first prints on it. With KELVORAN_LPT1 unset and no printer
// device, which queue the print server has for a default is asked then, so that a run which
// never prints neither waits for the server nor pays for asking it at start-up.
class FirstPrintPort final : public pc::ParallelPort {
 public:
  using Make = std::function<std::unique_ptr<pc::ParallelPort>()>;
  explicit FirstPrintPort(Make make) : make_(std::move(make)) {}

  std::uint8_t PrintByte(std::uint8_t port, std::uint8_t byte) override {
    return Made().PrintByte(port, byte);
  }
  void EndJob() override {
    if (port_) port_->EndJob();
  }
  std::string FailureReason() const override { return port_ ? port_->FailureReason() : ""; }
  void NameJob(const std::string& name) override {
    job_name_ = name;
    if (port_) port_->NameJob(name);
  }
  std::string Notes() const override { return port_ ? port_->Notes() : ""; }

 private:
  pc::ParallelPort& Made() {
    if (!port_) {
      port_ = make_();
      if (!job_name_.empty()) port_->NameJob(job_name_);
    }
    return *port_;
  }

  Make make_;
  std::unique_ptr<pc::ParallelPort> port_;
  std::string job_name_;
};

}  // namespace host
