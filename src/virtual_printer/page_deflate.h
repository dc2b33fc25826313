#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "deflate/line_deflate.h"
#include "virtual_printer/compression.h"
#include "virtual_printer/page.h"

namespace prn {

// Takes the next piece of a deflated stream; answers false to stop.
using DeflatedBytes = deflater::DeflatedPiece;

// Deflates `lines`, each `line_bytes` long, into one zlib stream handed to `out` in pieces.
// The virtual printer's choice of deflate: our own (src/deflate/) or, where the build has it,
// zlib, called here alone, so that a build without zlib keeps our own. Answers an empty
// string (also when `out` stopped it), or the reason it could not deflate.
std::string DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes,
                         const Compression& compression, const DeflatedBytes& out);

// The page's rows, top to bottom, as DeflateLines deflates them.
std::string DeflateRows(const Page& page, const Compression& compression, const DeflatedBytes& out);

}  // namespace prn
