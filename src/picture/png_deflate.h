#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace picture {

// Compresses the filtered scan lines of a PNG (each `line_bytes` long, its filter byte
// first) into a zlib stream, for an IDAT chunk. Made for pictures of a plot: long runs of
// one byte and lines equal to the line above. Empty if it fails.
//
// Built natively, zlib's run-length strategy (png_deflate_zlib.cpp), which showed the picture
// soonest over a slow link (bench/README.md). The page for the browser, which has no zlib,
// builds png_deflate_own.cpp instead: our own deflate (src/deflate/).
std::string DeflateScanLines(std::span<const std::uint8_t> lines, std::size_t line_bytes);

}  // namespace picture
