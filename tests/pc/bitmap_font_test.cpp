/*
 * Checks the glyph bitmaps by their properties instead of against stored pictures: that they are
 * distinct, that block elements fill exact rectangles, and that box drawing lines meet at cell
 * edges. For the last, EdgesOf reduces a glyph to the ink on its four sides and RunsOf counts the
 * separate strokes on a side. The plain lines are measured first and then serve as the reference
 * for corners, tees and crossings.
 */
#include "pc/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace pc {
namespace {

TEST(BitmapFontTest, EveryCodeButTheBlankOnesHasAGlyphOfItsOwn) {
  std::set<GlyphBits> seen;
  // The loop leaves out 0x00, 0x20 and 0xFF. They share the empty glyph, so they would fail both
  // checks here and are tested on their own below.
  for (int code = 0x01; code <= 0xFE; ++code) {
    if (code == 0x20) continue;
    const GlyphBits& glyph = GlyphFor(static_cast<unsigned char>(code));
    EXPECT_NE(glyph, GlyphBits{}) << "glyph " << std::hex << code << " is blank";
    // The insertion reports false when an equal glyph is already in the set.
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph " << std::hex << code << " repeats another";
  }
  for (const int code : {0x00, 0x20, 0xFF}) {
    EXPECT_EQ(GlyphFor(static_cast<unsigned char>(code)), GlyphBits{}) << code;
  }
}

TEST(BitmapFontTest, BlockElementsAreTheFullCellAndItsExactHalves) {
  struct Case {
    int code;
    int first_row, last_row, first_column, last_column;  // the inked rectangle
  };
  const Case cases[] = {
      {0xDB, 0, 7, 0, 7},  // full block
      {0xDC, 4, 7, 0, 7},  // lower half
      {0xDD, 0, 7, 0, 3},  // left half
      {0xDE, 0, 7, 4, 7},  // right half
      {0xDF, 0, 3, 0, 7},  // upper half
  };
  for (const Case& c : cases) {
    const GlyphBits& glyph = GlyphFor(static_cast<unsigned char>(c.code));
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        const bool inside = row >= c.first_row && row <= c.last_row && column >= c.first_column &&
                            column <= c.last_column;
        // The highest bit of a row is its leftmost pixel, so the left half block must have 0xF0 in
        // every row. Comparing in both directions also catches ink outside the rectangle.
        EXPECT_EQ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0, inside)
            << std::hex << c.code << std::dec << " row " << row << " column " << column;
      }
    }
  }
}

// The ink a glyph has along one edge of its cell, one bit per pixel from the top or the left.
struct Edges {
  std::uint8_t top, bottom, left, right;
};
Edges EdgesOf(unsigned char code) {
  const GlyphBits& glyph = GlyphFor(code);
  // Top and bottom are whole rows and can be copied, while the sides must be gathered one pixel
  // from each row.
  Edges edges{glyph[0], glyph[kGlyphSize - 1], 0, 0};
  for (int row = 0; row < kGlyphSize; ++row) {
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> row);
    if (glyph[static_cast<std::size_t>(row)] & 0x80) edges.left |= bit;
    if (glyph[static_cast<std::size_t>(row)] & 0x01) edges.right |= bit;
  }
  return edges;
}

// Counts the groups of adjacent set bits by counting where each begins, at a set bit with no set
// bit to its left. For example, 0x18 has one run and 0x24 has two. The test of k keeps the shift
// from going negative and lets a run begin at the first bit.
int RunsOf(std::uint8_t bits) {
  int runs = 0;
  for (int k = 0; k < 8; ++k) {
    const bool here = bits & (0x80 >> k);
    const bool before = k > 0 && (bits & (0x80 >> (k - 1)));
    runs += here && !before;
  }
  return runs;
}

TEST(BitmapFontTest, BoxDrawingLinesReachTheEdgesWhereNeighboursJoin) {
  // The plain lines set where a single and a double line cross each edge.
  const Edges single_vertical = EdgesOf(0xB3);
  const Edges double_vertical = EdgesOf(0xBA);
  const Edges single_horizontal = EdgesOf(0xC4);
  const Edges double_horizontal = EdgesOf(0xCD);
  // These stop the test on failure, because the expected edges below are taken from the same four
  // glyphs.
  ASSERT_EQ(RunsOf(single_vertical.top), 1);
  ASSERT_EQ(RunsOf(double_vertical.top), 2);
  ASSERT_EQ(RunsOf(single_horizontal.left), 1);
  ASSERT_EQ(RunsOf(double_horizontal.left), 2);
  // Indexed by the line counts in the table. Entry 0 demands an edge without any ink, so 0xD1 with
  // 0, 1, 2, 2 must have an empty top, a single line at the bottom and double lines at both sides.
  const std::uint8_t vertical[] = {0, single_vertical.top, double_vertical.top};
  const std::uint8_t horizontal[] = {0, single_horizontal.left, double_horizontal.left};

  struct Case {
    int code;
    int up, down, left, right;  // 0 no line, 1 single, 2 double
  };
  const Case cases[] = {
      {0xB3, 1, 1, 0, 0}, {0xBA, 2, 2, 0, 0}, {0xC4, 0, 0, 1, 1}, {0xCD, 0, 0, 2, 2},
      {0xC5, 1, 1, 1, 1}, {0xCE, 2, 2, 2, 2}, {0xDA, 0, 1, 0, 1}, {0xD9, 1, 0, 1, 0},
      {0xC9, 0, 2, 0, 2}, {0xBC, 2, 0, 2, 0}, {0xB5, 1, 1, 2, 0}, {0xC7, 2, 2, 0, 1},
      {0xD1, 0, 1, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2},
      {0xB7, 0, 2, 1, 0}, {0xD4, 1, 0, 0, 2},
  };
  for (const Case& c : cases) {
    const Edges edges = EdgesOf(static_cast<unsigned char>(c.code));
    EXPECT_EQ(edges.top, vertical[c.up]) << std::hex << c.code << " top";
    EXPECT_EQ(edges.bottom, vertical[c.down]) << std::hex << c.code << " bottom";
    EXPECT_EQ(edges.left, horizontal[c.left]) << std::hex << c.code << " left";
    EXPECT_EQ(edges.right, horizontal[c.right]) << std::hex << c.code << " right";
  }
}

}  // namespace
}  // namespace pc
