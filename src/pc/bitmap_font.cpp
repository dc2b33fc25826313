#include "pc/bitmap_font.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace pc {
namespace {

// One glyph as it is drawn: eight rows of eight pixels, '#' for ink and '.' for none. The
// letters sit on row 6; row 7 holds only descenders (g, j, p, q, y, the comma and semicolon,
// the cedillas) and the underscore. Accented capitals are shortened so that the accent fits
// above them. Upright strokes are two pixels wide so that the glyphs stay legible on a
// dot-matrix printer as well as on the screen. Pictures, shades, box drawing and blocks may
// fill the whole cell, so that neighbouring cells join.
struct GlyphSource {
  int code;
  std::string_view rows;
};

constexpr GlyphSource kAsciiSources[] = {
#include "pc/bitmap_font_ascii.inc"
};

constexpr GlyphSource kExtendedSources[] = {
#include "pc/bitmap_font_extended.inc"
};

constexpr int kCodeCount = 256;

// The PC shows 00h and FFh as empty cells, so they have no entry; every other code has one
// (the space's entry is an empty cell too).
constexpr bool HasGlyph(int code) { return code != 0x00 && code != 0xFF; }

constexpr bool IsWellFormed(const GlyphSource& glyph) {
  if (glyph.rows.size() != kGlyphSize * kGlyphSize) return false;
  for (const char c : glyph.rows) {
    if (c != '#' && c != '.') return false;
  }
  return true;
}

// Together the two tables list every code that has a glyph, once each and in code order: the
// extended table's control-code pictures, the ASCII table, then the rest of the extended one.
constexpr bool SourcesCoverTheCodes() {
  int next = 0;
  const auto take = [&next](const GlyphSource& glyph) {
    while (next < kCodeCount && !HasGlyph(next)) ++next;
    return glyph.code == next++ && IsWellFormed(glyph);
  };
  std::size_t extended = 0;
  for (; extended < std::size(kExtendedSources) && kExtendedSources[extended].code < 0x20;
       ++extended) {
    if (!take(kExtendedSources[extended])) return false;
  }
  for (const GlyphSource& glyph : kAsciiSources) {
    if (!take(glyph)) return false;
  }
  for (; extended < std::size(kExtendedSources); ++extended) {
    if (!take(kExtendedSources[extended])) return false;
  }
  while (next < kCodeCount && !HasGlyph(next)) ++next;
  return next == kCodeCount;
}
static_assert(SourcesCoverTheCodes(),
              "every glyph is 8 rows of 8 '#'/'.', and the tables hold 01h-FEh in code order");

constexpr GlyphBits BitsOf(std::string_view rows) {
  GlyphBits bits{};
  for (int row = 0; row < kGlyphSize; ++row) {
    for (int column = 0; column < kGlyphSize; ++column) {
      if (rows[static_cast<std::size_t>(row * kGlyphSize + column)] == '#') {
        bits[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> column);
      }
    }
  }
  return bits;
}

constexpr std::array<GlyphBits, kCodeCount> BuildGlyphs() {
  std::array<GlyphBits, kCodeCount> glyphs{};
  for (const GlyphSource& glyph : kAsciiSources) {
    glyphs[static_cast<std::size_t>(glyph.code)] = BitsOf(glyph.rows);
  }
  for (const GlyphSource& glyph : kExtendedSources) {
    glyphs[static_cast<std::size_t>(glyph.code)] = BitsOf(glyph.rows);
  }
  return glyphs;
}

constexpr std::array<GlyphBits, kCodeCount> kGlyphs = BuildGlyphs();

}  // namespace

const GlyphBits& GlyphFor(unsigned char code) { return kGlyphs[code]; }

}  // namespace pc
