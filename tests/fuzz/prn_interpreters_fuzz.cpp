// Feeds arbitrary bytes to both printer interpreters, and to the capture player that splits a
// stream into jobs of either language, once held whole and once read as it arrives in small
// pieces of changing size: both must give the same pages and the same result. The pages are
// small (20 dpi) and only looked at, so the fuzzer spends its time in the parsers and the
// drawing. Whole print jobs are in the corpus; run it with a -max_len that holds them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/print_jobs.h"
#include "virtual_printer/stream_format.h"

namespace {

// The ink of each page, a count of inked bytes a page.
using Pages = std::vector<long>;

prn::PageSink Recorder(Pages& pages) {
  return [&pages](const prn::Page& page) {
    long ink = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (const std::uint8_t byte : page.Row(y)) ink += byte != 0;
    }
    pages.push_back(ink);
    return true;
  };
}

bool Same(const prn::RenderResult& a, const prn::RenderResult& b) {
  if (a.pages != b.pages || a.end != b.end || a.skipped != b.skipped) return false;
  if (a.error.has_value() != b.error.has_value()) return false;
  return !a.error || (a.error->offset == b.error->offset && a.error->message == b.error->message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stream(data, size);
  prn::RenderOptions options;
  options.dots_per_inch = 20;
  options.max_pages = 20;
  Pages pages;
  const prn::PageSink sink = Recorder(pages);
  const prn::RenderResult escp = prn::Interpret(prn::StreamFormat::kEscp, stream, options, sink);
  const prn::RenderResult pcl = prn::Interpret(prn::StreamFormat::kPcl, stream, options, sink);
  if (escp.pages > options.max_pages || pcl.pages > options.max_pages) __builtin_trap();
  if (escp.error && escp.error->offset > size) __builtin_trap();
  if (pcl.error && pcl.error->offset > size) __builtin_trap();

  Pages held_pages;
  const prn::CaptureResult capture =
      prn::InterpretCapture(std::nullopt, stream, options, Recorder(held_pages));
  if (capture.render.pages > options.max_pages) __builtin_trap();
  if (capture.render.error && capture.render.error->offset > size) __builtin_trap();
  if (capture.render.end > size) __builtin_trap();

  // The same capture arriving in pieces of 1 to 61 bytes, as from a pipe.
  std::size_t read = 0;
  prn::ByteStream arriving([&](std::uint8_t* buffer, std::size_t capacity) -> long {
    if (read == size) return 0;
    std::size_t piece = 1 + (size > 0 ? data[read] % 61 : 0);
    piece = std::min({piece, capacity, size - read});
    std::memcpy(buffer, data + read, piece);
    read += piece;
    return static_cast<long>(piece);
  });
  Pages streamed_pages;
  const prn::CaptureResult streamed =
      prn::InterpretCapture(std::nullopt, arriving, options, Recorder(streamed_pages));
  if (!Same(capture.render, streamed.render) || held_pages != streamed_pages) __builtin_trap();
  return 0;
}
