#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "virtual_printer/compression.h"
#include "virtual_printer/page.h"

namespace prn {

// Takes the next piece of a deflated stream; answers false to stop.
using DeflatedBytes = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// Deflates `lines`, each `line_bytes` long, into one zlib stream handed to `out` in pieces.
// The only deflate of the virtual printer (page_deflate.cpp), and the only place zlib is
// called, so that a build without zlib keeps the printer's own deflater. Answers an empty
// string (also when `out` stopped it), or the reason it could not deflate.
std::string DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes,
                         const Compression& compression, const DeflatedBytes& out);

// The page's rows, top to bottom, as DeflateLines deflates them.
std::string DeflateRows(const Page& page, const Compression& compression, const DeflatedBytes& out);

}  // namespace prn
