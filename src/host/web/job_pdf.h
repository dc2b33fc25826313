#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/web/browser_page.h"

namespace host {

// What the virtual printer made of one print job: a PDF of its pages at their true size
// (empty when it finished no page), how many, and a line for the user.
struct JobPdf {
  std::vector<std::uint8_t> pdf;
  int pages = 0;
  std::string note;
};

// Plays `job` on the virtual printer (its language told from its bytes, as kelvoran-prn does)
// on `paper` at 300 dots per inch, as kelvoran-prn writes a PDF (prn::WriteJobAsPdf). The PDF
// is written through `scratch_path`, which is removed again.
JobPdf PrintJobAsPdf(std::span<const std::uint8_t> job, PagePaper paper,
                     const std::string& scratch_path);

}  // namespace host
