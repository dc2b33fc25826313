#pragma once

#include <string>

#include "prn/page.h"

namespace prn {

// Writes `page` to `path` as a 1-bit greyscale PNG (ink black, paper white) that records
// its resolution, so viewers and printers show it at its physical size. Answers an empty
// string, or the reason it failed.
std::string WritePng(const Page& page, const std::string& path);

}  // namespace prn
