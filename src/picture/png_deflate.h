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
// builds png_deflate_own.cpp instead, which calls DeflateScanLinesOwn.
std::string DeflateScanLines(std::span<const std::uint8_t> lines, std::size_t line_bytes);

// Our own deflate, built everywhere (so that it is tested natively too): each byte takes the
// longer of a run of the byte before it or a copy of the line above, in deflate's fixed
// Huffman codes.
std::string DeflateScanLinesOwn(std::span<const std::uint8_t> lines, std::size_t line_bytes);

}  // namespace picture
