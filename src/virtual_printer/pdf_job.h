#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "virtual_printer/output_file.h"
#include "virtual_printer/render.h"

namespace prn {

// What became of a print job played into one PDF: its pages, how many were turned, what
// was not drawn (by name, with how often), and the reason it failed, empty when it did not.
struct PdfJob {
  int pages = 0;
  int turned = 0;
  std::map<std::string, long> skipped;
  std::string error;
};

// Plays a whole print job, its language told from its bytes, and writes its pages into
// `file` as one PDF at their physical size, closing the file.
PdfJob WriteJobAsPdf(std::span<const std::uint8_t> job, const RenderOptions& options,
                     OutputFile& file);

}  // namespace prn
