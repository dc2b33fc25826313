#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/printer/printer_sink.h"
#include "host/printer/printer_waiter.h"
#include "pc/parallel_port.h"

namespace host {

// LPT1 with a printer behind it that has a buffer of its own: printed bytes are held and handed
// on to the sink when the buffer is full and at the end of each job (every wait of the
// program), so no system call is made per byte. A byte is answered "ready" when it is stored;
// a failure found later, while handing bytes on, ends the run right there with run-time error
// 159 (no space: out of paper) or 160 (any other fault, or no answer for the time-out), and
// what was sent of the failed job is taken back where it can be. Ctrl-C while the printer
// keeps the program waiting ends the run as Ctrl-Break does at a prompt (status 255).
class BufferedPrinterPort final : public pc::ParallelPort {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  BufferedPrinterPort(std::unique_ptr<PrinterSink> sink, PrinterWaiter& waiter,
                      std::uint32_t timeout_ms = PrinterSink::kDefaultTimeOutMs,
                      std::size_t buffer_size = kDefaultBufferSize);
  ~BufferedPrinterPort() override;
  BufferedPrinterPort(const BufferedPrinterPort&) = delete;
  BufferedPrinterPort& operator=(const BufferedPrinterPort&) = delete;

  std::uint8_t PrintByte(std::uint8_t port, std::uint8_t byte) override;
  void EndJob() override;
  std::string FailureReason() const override { return failure_; }
  void NameJob(const std::string& name) override { sink_->NameJob(name); }
  std::string Notes() const override { return sink_->Notes(); }

 private:
  void HandOn();
  // Ends the run for a sink call that did not answer kOk.
  [[noreturn]] void Fail(SinkResult result);

  std::unique_ptr<PrinterSink> sink_;
  PrinterWaiter& waiter_;
  std::size_t buffer_size_;
  std::vector<std::uint8_t> buffer_;
  bool in_job_ = false;
  std::string failure_;
};

}  // namespace host
