#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace picture {

// Compresses the filtered scan lines of a PNG (each `line_bytes` long, its filter byte
// first) into a zlib stream, for an IDAT chunk. Made for pictures of a plot: long runs of
// one byte and lines equal to the line above, which an enlarged picture repeats. Each byte
// takes the longer of two matches, a run of the byte before it or a copy of the line above,
// coded with deflate's fixed Huffman codes: as fast as reading the lines, and close to
// zlib's size for such pictures.
std::string DeflateScanLines(std::span<const std::uint8_t> lines, std::size_t line_bytes);

}  // namespace picture
