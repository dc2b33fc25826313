#include "host/printer/printer_buffered_port.h"

#include "pc/program_end.h"

namespace host {
namespace {

namespace bits = pc::printer_status;

std::uint8_t StatusOfFailedStart(SinkResult result) {
  switch (result) {
    case SinkResult::kNoSpace:
      return bits::kOutOfPaper;
    case SinkResult::kTimedOut:
      // What the BIOS answers when the printer took nothing within its time-out.
      return bits::kTimeOut;
    default:
      return bits::kIoError;
  }
}

int RunTimeErrorOf(SinkResult result) {
  return result == SinkResult::kNoSpace ? pc::runtime_error::kPrinterOutOfPaper
                                        : pc::runtime_error::kDeviceWriteFault;
}

int RunTimeErrorOfStatus(std::uint8_t status) {
  return (status & bits::kOutOfPaper) ? pc::runtime_error::kPrinterOutOfPaper
                                      : pc::runtime_error::kDeviceWriteFault;
}

bool Selected(std::optional<std::uint8_t> status) { return !status || (*status & bits::kSelected); }

std::string StatusReason(std::uint8_t status) {
  return (status & bits::kOutOfPaper) ? "the printer reports it is out of paper"
                                      : "the printer is not selected (switched off or off line)";
}

// `why` with what became of the job put after its first line (later lines are the printer
// command's own words).
std::string WithFate(const std::string& why, const std::string& fate) {
  const auto line_end = why.find('\n');
  if (line_end == std::string::npos) return why + "; " + fate;
  return why.substr(0, line_end) + "; " + fate + why.substr(line_end);
}

// Takes any notice of the printer's wait off the screen when a call on the sink is over.
class IdleWhenDone {
 public:
  explicit IdleWhenDone(PrinterWaiter& waiter) : waiter_(waiter) {}
  ~IdleWhenDone() { waiter_.PrinterIdle(); }
  IdleWhenDone(const IdleWhenDone&) = delete;
  IdleWhenDone& operator=(const IdleWhenDone&) = delete;

 private:
  PrinterWaiter& waiter_;
};

}  // namespace

BufferedPrinterPort::BufferedPrinterPort(std::unique_ptr<PrinterSink> sink, PrinterWaiter& waiter,
                                         std::uint32_t timeout_ms, std::size_t buffer_size)
    : sink_(std::move(sink)), waiter_(waiter), buffer_size_(buffer_size) {
  sink_->Attach(waiter_, timeout_ms);
  buffer_.reserve(buffer_size_);
}

BufferedPrinterPort::~BufferedPrinterPort() {
  // The run ends through EndJob; this only saves what an unusual exit left behind, and must
  // not throw.
  if (!in_job_) return;
  const IdleWhenDone idle(waiter_);
  if ((!buffer_.empty() && sink_->Write(buffer_) != SinkResult::kOk) ||
      sink_->End() != SinkResult::kOk) {
    sink_->Abandon();
  }
}

std::uint8_t BufferedPrinterPort::PrintByte(std::uint8_t port, std::uint8_t byte) {
  if (port != 0) return bits::kIoError;  // only LPT1 is fitted
  if (!in_job_) {
    const IdleWhenDone idle(waiter_);
    const SinkResult started = sink_->Begin();
    if (started == SinkResult::kGivenUp) Fail(started);
    if (started != SinkResult::kOk) {
      failure_ = sink_->failure();
      return StatusOfFailedStart(started);
    }
    const std::optional<std::uint8_t> status = sink_->Status();
    if (!Selected(status)) {
      failure_ = StatusReason(*status);
      sink_->Abandon();
      return *status;
    }
    in_job_ = true;
  }
  if (buffer_.size() == buffer_size_) HandOn();
  buffer_.push_back(byte);
  return bits::kReady;
}

void BufferedPrinterPort::EndJob() {
  if (!in_job_) return;
  HandOn();
  const IdleWhenDone idle(waiter_);
  const SinkResult ended = sink_->End();
  if (ended != SinkResult::kOk) Fail(ended);
  in_job_ = false;
}

void BufferedPrinterPort::HandOn() {
  if (const std::optional<std::uint8_t> status = sink_->Status(); !Selected(status)) {
    in_job_ = false;
    buffer_.clear();
    failure_ = WithFate(StatusReason(*status), sink_->Abandon());
    pc::RunTimeError(RunTimeErrorOfStatus(*status));
  }
  const IdleWhenDone idle(waiter_);
  const SinkResult written = sink_->Write(buffer_);
  buffer_.clear();
  if (written != SinkResult::kOk) Fail(written);
}

void BufferedPrinterPort::Fail(SinkResult result) {
  in_job_ = false;
  buffer_.clear();
  std::string why = sink_->failure();
  if (result == SinkResult::kGivenUp) why += ": the job is not printed";
  failure_ = WithFate(why, sink_->Abandon());
  // Given up with Ctrl-C: the run ends as at a prompt.
  if (result == SinkResult::kGivenUp) throw pc::ProgramEnd(pc::kCtrlBreakStatus, "");
  pc::RunTimeError(RunTimeErrorOf(result));
}

}  // namespace host
