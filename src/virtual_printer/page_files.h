#pragma once

#include <cstddef>
#include <string>

namespace prn {

// The position of the extension's dot in the file name part of `path`, or npos.
std::size_t ExtensionDot(const std::string& path);

// The file of page `page_number` (1 for the first) when the first is `first`:
// plot.png, plot-2.png, plot-3.png.
std::string PagePath(const std::string& first, int page_number);

}  // namespace prn
