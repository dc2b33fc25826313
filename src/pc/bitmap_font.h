#pragma once

#include <array>
#include <cstdint>

namespace pc {

// The 8 x 8 bitmap font of the graphics library: one byte per glyph row, top row first, the
// most significant bit the leftmost pixel. Like a PC's graphics font it draws every code of
// the PC's character set: the pictures of 01h-1Fh and 7Fh, printable ASCII, and 80h-FEh
// (accented letters, currency signs, shades, box drawing, blocks, Greek letters and
// mathematical signs). Codes 00h, 20h and FFh are blank cells. The glyph pictures live in
// bitmap_font_ascii.inc and bitmap_font_extended.inc; the table is built at compile time.
constexpr int kGlyphSize = 8;
using GlyphBits = std::array<std::uint8_t, kGlyphSize>;

const GlyphBits& GlyphFor(unsigned char code);

}  // namespace pc
