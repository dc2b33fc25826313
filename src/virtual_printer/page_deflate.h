#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "virtual_printer/compression.h"
#include "virtual_printer/page.h"

namespace prn {

// Takes the next piece of a deflated stream; answers false to stop.
using DeflatedBytes = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// Deflates the page's rows, top to bottom, into one zlib stream handed to `out` in pieces as
// it is made. The only call of zlib in the PDF writer (page_deflate.cpp), so that a build
// without zlib can bring a deflate of its own. Answers an empty string (also when `out`
// stopped it), or the reason the deflater could not start.
std::string DeflateRows(const Page& page, const Compression& compression, const DeflatedBytes& out);

}  // namespace prn
