#pragma once

#include <memory>
#include <string>

#include "virtual_printer/compression.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/page.h"
#include "virtual_printer/page_document.h"

namespace prn {

// Writes `page` to `file` as a 1-bit greyscale PNG (ink black, paper white) that records its
// resolution, so viewers and printers show it at its physical size. Answers an empty string,
// or the reason it failed.
std::string WritePng(const Page& page, OutputFile& file, const Compression& compression = {});

// The PNG output format: a file holds one page, written by WritePng.
std::unique_ptr<PageDocument> OpenPngPicture(OutputFile& file, const Compression& compression);

}  // namespace prn
