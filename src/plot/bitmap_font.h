#pragma once

#include <array>
#include <cstdint>

namespace plot {

// The 8 x 8 bitmap font of the graphics library: one byte per glyph row, top row first, the
// most significant bit the leftmost pixel. It covers the printable ASCII codes 20h to 7Eh;
// every other code is drawn as a blank cell.
constexpr int kGlyphSize = 8;
using GlyphBits = std::array<std::uint8_t, kGlyphSize>;

const GlyphBits& GlyphFor(unsigned char code);

}  // namespace plot
