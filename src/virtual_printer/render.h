#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "virtual_printer/page.h"

namespace prn {

// Asked where a print job ends, with the offset just past it: the printer is then back at the
// top of a blank sheet, so the stream may go on in another printer language. Answering true
// stops the interpretation there.
using JobEnd = std::function<bool(std::size_t end)>;

// How a printer stream becomes pages.
struct RenderOptions {
  Paper paper = kLetter;
  // Resolution of the pictures made, not of the printer.
  int dots_per_inch = 300;
  // A 9-pin head's pins are about as wide as their 1/72 inch pitch.
  double pin_diameter_inch = 1.0 / 72;
  // A hostile stream could otherwise feed paper forever, or never finish a page: the limits
  // stop it. No real page takes more than a few MiB (a Letter page of uncompressed 600 dpi
  // PCL raster is 4.3 MiB).
  int max_pages = 500;
  std::size_t max_page_bytes = std::size_t{32} << 20;
  // Pages that earlier jobs of the same capture made: they count against max_pages.
  int pages_before = 0;
  // Empty: the whole stream is played.
  JobEnd job_end;
};

// Takes each finished page; answering false stops the interpretation.
using PageSink = std::function<bool(const Page&)>;

// A stream the printer cannot finish: it ends inside a command, or a command's data runs past
// its end. `offset` is the byte where the broken command starts.
struct StreamError {
  std::size_t offset = 0;
  std::string message;
};

// What an interpreter did with a stream: the pages it finished, the commands and characters
// it does not draw (by name, with how often they came), the error that stopped it, and where
// it stopped (the end of the stream, or the job end it was stopped at). Offsets count from
// the start of the stream. `sink_failed` says the sink refused a page (it is not counted).
struct RenderResult {
  int pages = 0;
  std::map<std::string, long> skipped;
  std::optional<StreamError> error;
  std::size_t end = 0;
  bool sink_failed = false;
};

// A printer's command name for counting, e.g. "ESC C" or "ESC 0x19" for a control byte.
std::string EscapeName(std::uint8_t command);

}  // namespace prn
