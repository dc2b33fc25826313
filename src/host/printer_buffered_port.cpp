/*
 * Gathers printed bytes in a buffer and passes them to the sink in blocks. The first PrintByte
 * begins a job; a full buffer or EndJob sends the gathered bytes through HandOn, which checks the
 * printer's status before writing. A job that cannot start is reported as the status byte
 * PrintByte returns, while later failures go through Fail and become run-time errors.
 */
#include "host/printer_buffered_port.h"

#include "pc/program_end.h"

namespace host {
namespace {

namespace bits = pc::printer_status;

std::uint8_t StatusOfFailedStart(SinkResult result) {
  return result == SinkResult::kNoSpace ? bits::kOutOfPaper : bits::kIoError;
}

int RunTimeErrorOf(SinkResult result) {
  return result == SinkResult::kNoSpace ? pc::runtime_error::kPrinterOutOfPaper
                                        : pc::runtime_error::kDeviceWriteFault;
}

int RunTimeErrorOfStatus(std::uint8_t status) {
  return (status & bits::kOutOfPaper) ? pc::runtime_error::kPrinterOutOfPaper
                                      : pc::runtime_error::kDeviceWriteFault;
}

// A sink that cannot tell its status counts as selected, so only a reported status can stop a
// print.
bool Selected(std::optional<std::uint8_t> status) { return !status || (*status & bits::kSelected); }

std::string StatusReason(std::uint8_t status) {
  return (status & bits::kOutOfPaper) ? "the printer reports it is out of paper"
                                      : "the printer is not selected (switched off or off line)";
}

}  // namespace

BufferedPrinterPort::BufferedPrinterPort(std::unique_ptr<PrinterSink> sink, std::size_t buffer_size)
    : sink_(std::move(sink)), buffer_size_(buffer_size) {
  buffer_.reserve(buffer_size_);
}

BufferedPrinterPort::~BufferedPrinterPort() {
  // The run ends through EndJob; this only saves what an unusual exit left behind, and must
  // not throw.
  if (!in_job_) return;
  // Writes to the sink directly because HandOn would turn a failure into a run-time error.
  if (!buffer_.empty()) sink_->Write(buffer_);
  sink_->End();
}

std::uint8_t BufferedPrinterPort::PrintByte(std::uint8_t port, std::uint8_t byte) {
  if (port != 0) return bits::kIoError;  // only LPT1 is fitted
  if (!in_job_) {
    const SinkResult started = sink_->Begin();
    if (started != SinkResult::kOk) {
      failure_ = sink_->failure();
      return StatusOfFailedStart(started);
    }
    const std::optional<std::uint8_t> status = sink_->Status();
    if (!Selected(status)) {
      failure_ = StatusReason(*status);
      // Closes the job just begun; `in_job_` is still false, so the next byte tries a fresh start.
      sink_->End();
      return *status;
    }
    in_job_ = true;
  }
  // A full buffer waits for the next byte or EndJob: with a size of 512, byte 513 triggers the
  // write, so a failure shows up later than the bytes it concerns.
  if (buffer_.size() == buffer_size_) HandOn();
  buffer_.push_back(byte);
  return bits::kReady;
}

void BufferedPrinterPort::EndJob() {
  if (!in_job_) return;
  HandOn();
  // Cleared before End() so that Fail does not end the same job twice.
  in_job_ = false;
  const SinkResult ended = sink_->End();
  if (ended != SinkResult::kOk) Fail(RunTimeErrorOf(ended), sink_->failure());
}

void BufferedPrinterPort::HandOn() {
  if (const std::optional<std::uint8_t> status = sink_->Status(); !Selected(status)) {
    Fail(RunTimeErrorOfStatus(*status), StatusReason(*status));
  }
  const SinkResult written = sink_->Write(buffer_);
  buffer_.clear();
  if (written != SinkResult::kOk) Fail(RunTimeErrorOf(written), sink_->failure());
}

// `why` is taken by value, so the End() below can replace the sink's own failure text without
// changing it.
void BufferedPrinterPort::Fail(int runtime_error_code, std::string why) {
  failure_ = std::move(why);
  buffer_.clear();
  if (in_job_) {
    in_job_ = false;
    sink_->End();
  }
  pc::RunTimeError(runtime_error_code);
}

}  // namespace host
