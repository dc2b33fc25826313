#include "prn/print_jobs.h"

namespace prn {
namespace {

// Adds a run's result to the capture's, its error moved to its place in the capture.
void Add(const RenderResult& run, std::size_t offset, RenderResult& total) {
  total.pages += run.pages;
  for (const auto& [name, count] : run.skipped) total.skipped[name] += count;
  if (run.error) total.error = StreamError{offset + run.error->offset, run.error->message};
  total.end = offset + run.end;
}

}  // namespace

CaptureResult InterpretCapture(std::optional<StreamFormat> forced,
                               std::span<const std::uint8_t> capture, const RenderOptions& options,
                               const PageSink& sink) {
  CaptureResult result;
  if (forced) {
    result.render = Interpret(*forced, capture, options, sink);
    result.runs.push_back({*forced, 0, result.render.pages});
    return result;
  }
  std::size_t offset = 0;
  while (offset < capture.size() && !result.render.error) {
    const std::span<const std::uint8_t> rest = capture.subspan(offset);
    const StreamFormat format = DetectFormat(rest);
    RenderOptions run_options = options;
    run_options.pages_before = options.pages_before + result.render.pages;
    run_options.job_end = [&](std::size_t end) {
      return DetectFormat(rest.subspan(end)) != format;
    };
    const RenderResult run = Interpret(format, rest, run_options, sink);
    result.runs.push_back({format, offset, run.pages});
    Add(run, offset, result.render);
    // Every run takes at least the byte it stopped after, so the loop comes to the end.
    offset = result.render.end;
  }
  return result;
}

}  // namespace prn
