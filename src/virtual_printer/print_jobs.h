#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "virtual_printer/render.h"
#include "virtual_printer/stream_format.h"

namespace prn {

// A stretch of a capture played by one interpreter: one print job, or jobs in a row that are
// all in its language.
struct LanguageRun {
  StreamFormat format = StreamFormat::kEscp;
  // Where the stretch starts in the capture.
  std::size_t offset = 0;
  int pages = 0;
};

// What a capture gave: the pages, skipped commands and error of all its runs together (an
// error's offset counts from the start of the capture), and the runs in their order.
struct CaptureResult {
  RenderResult render;
  std::vector<LanguageRun> runs;
};

// Plays a capture of print jobs. The plotting program appends every job to the capture, and
// the printer may be changed between two jobs; so where a job ends (an Epson form feed, a PCL
// reset) the language is told again from the next escape sequence, and when it changes a
// fresh printer of the other language plays on from there. Jobs of one language in a row go
// on in the same printer, as on paper. A `forced` language plays the whole capture in it.
// Pages are numbered on across the runs, and `options.max_pages` holds for the capture. A
// page is handed to the sink as soon as its bytes have arrived.
CaptureResult InterpretCapture(std::optional<StreamFormat> forced, ByteStream& capture,
                               const RenderOptions& options, const PageSink& sink);
CaptureResult InterpretCapture(std::optional<StreamFormat> forced,
                               std::span<const std::uint8_t> capture, const RenderOptions& options,
                               const PageSink& sink);

}  // namespace prn
