// Feeds arbitrary bytes to both printer interpreters, and to the capture player that splits a
// stream into jobs of either language. The pages are small (20 dpi) and only
// looked at, so the fuzzer spends its time in the parsers and the drawing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "prn/escp_interpreter.h"
#include "prn/pcl_interpreter.h"
#include "prn/print_jobs.h"
#include "prn/stream_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stream(data, size);
  prn::RenderOptions options;
  options.dots_per_inch = 20;
  options.max_pages = 20;
  long ink_rows = 0;
  const prn::PageSink sink = [&](const prn::Page& page) {
    for (int y = 0; y < page.height(); ++y) {
      for (const std::uint8_t byte : page.Row(y)) ink_rows += byte != 0;
    }
    return true;
  };
  const prn::RenderResult escp = prn::InterpretEscp(stream, options, sink);
  const prn::RenderResult pcl = prn::InterpretPcl(stream, options, sink);
  if (escp.pages > options.max_pages || pcl.pages > options.max_pages) __builtin_trap();
  if (escp.error && escp.error->offset > size) __builtin_trap();
  if (pcl.error && pcl.error->offset > size) __builtin_trap();
  const prn::CaptureResult capture = prn::InterpretCapture(std::nullopt, stream, options, sink);
  if (capture.render.pages > options.max_pages) __builtin_trap();
  if (capture.render.error && capture.render.error->offset > size) __builtin_trap();
  if (capture.render.end > size) __builtin_trap();
  return ink_rows < 0;
}
