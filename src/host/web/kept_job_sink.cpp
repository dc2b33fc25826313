/*
 * Gathers a print job's bytes in a vector and passes them to the callback in one piece, both when
 * the job ends and when it is abandoned; a job without bytes is not passed on.
 */
#include "host/web/kept_job_sink.h"

#include <utility>

namespace host {
namespace {

class KeptJobSink final : public PrinterSink {
 public:
  explicit KeptJobSink(JobTaker take_job) : take_job_(std::move(take_job)) {}

  SinkResult Begin() override {
    job_.clear();
    return SinkResult::kOk;
  }
  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    job_.insert(job_.end(), bytes.begin(), bytes.end());
    return SinkResult::kOk;
  }
  SinkResult End() override {
    HandOn();
    return SinkResult::kOk;
  }
  std::string Abandon() override {
    HandOn();
    return "the page keeps what was printed";
  }

 private:
  void HandOn() {
    // The exchange empties job_ before the callback runs, so an Abandon after End has nothing left
    // to hand on.
    if (!job_.empty()) take_job_(std::exchange(job_, {}));
  }

  JobTaker take_job_;
  std::vector<std::uint8_t> job_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeKeptJobSink(JobTaker take_job) {
  return std::make_unique<KeptJobSink>(std::move(take_job));
}

}  // namespace host
