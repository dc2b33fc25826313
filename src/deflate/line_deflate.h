#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace deflater {

// Takes the next piece of a deflated stream; answers false to stop.
using DeflatedPiece = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// Deflates `lines`, each `line_bytes` long (0: one line), into one zlib stream handed to `out`
// in pieces. Made for pictures: at each byte the longer of a run of the byte before and a copy
// of the line above, in deflate's fixed codes, with a short look elsewhere in the window for
// what lies between the runs. Answers false when `out` stopped it.
bool DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes,
                  const DeflatedPiece& out);

// The same stream in one string.
std::string DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes);

}  // namespace deflater
