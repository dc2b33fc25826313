/*
 * Plays a capture as a chain of runs. Each pass detects the language at the current offset, lets
 * its interpreter play until the job-end callback sees another language ahead, and starts the next
 * pass where that one stopped. The running total carries the offset, the page count and the stop
 * conditions between passes.
 */
#include "virtual_printer/print_jobs.h"

namespace prn {
namespace {

// Adds a run's result to the capture's.
void Add(const RenderResult& run, RenderResult& total) {
  total.pages += run.pages;
  for (const auto& [name, count] : run.skipped) total.skipped[name] += count;
  if (run.error) total.error = run.error;
  total.sink_failed = total.sink_failed || run.sink_failed;
  // Replaced, not added: a run's end already counts from the start of the capture.
  total.end = run.end;
}

}  // namespace

CaptureResult InterpretCapture(std::optional<StreamFormat> forced, ByteStream& capture,
                               const RenderOptions& options, const PageSink& sink) {
  CaptureResult result;
  if (forced) {
    result.render = Interpret(*forced, capture, 0, options, sink);
    result.runs.push_back({*forced, 0, result.render.pages});
    return result;
  }
  std::size_t offset = 0;
  while (capture.Has(offset + 1) && !result.render.error && !result.render.sink_failed) {
    const StreamFormat format = DetectFormat(capture, offset);
    RenderOptions run_options = options;
    // With 3 pages before the capture and 2 from its earlier runs, this run counts on from 5.
    run_options.pages_before = options.pages_before + result.render.pages;
    // Borrows format and capture by reference, so it must not outlive this pass.
    run_options.job_end = [&](std::size_t end) { return DetectFormat(capture, end) != format; };
    const RenderResult run = Interpret(format, capture, offset, run_options, sink);
    result.runs.push_back({format, offset, run.pages});
    Add(run, result.render);
    // Every run takes at least the byte it stopped after, so the loop comes to the end.
    offset = result.render.end;
  }
  return result;
}

CaptureResult InterpretCapture(std::optional<StreamFormat> forced,
                               std::span<const std::uint8_t> capture, const RenderOptions& options,
                               const PageSink& sink) {
  ByteStream held(capture);
  return InterpretCapture(forced, held, options, sink);
}

}  // namespace prn
