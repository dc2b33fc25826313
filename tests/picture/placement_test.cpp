/*
 * Pins down where a 4:3 picture lands in a terminal, in whole character cells. Two tables fix
 * exact results, with and without a limit on the picture's size, and a sweep then checks margins
 * and shape against values recomputed from the terminal. The last row stays free, so the height to
 * fill is rows - 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture/picture.h"

namespace picture {
namespace {

struct PlacementCase {
  const char* label;
  TerminalGeometry terminal;
  PicturePlacement expected;
};

// In 80x25 with 10x20 cells, 24 usable rows are 480 pixels high, so the width is 640 pixels or 64
// columns, and (80 - 64) / 2 = 8 columns stay free on the left. A reported width of 8 must not be
// paired with the fallback height of 20: that would give 80 columns.
TEST(PlacePictureTest, FitsTheTerminalAtFourByThreeAboveTheLastRow) {
  const PlacementCase cases[] = {
      {"80x25, cell size unknown: 10x20 assumed", {80, 25, 0, 0}, {0, 8, 24, 64}},
      {"80x25, only the cell width reported", {80, 25, 8, 0}, {0, 8, 24, 64}},
      {"80x25 of 8x16 cells", {80, 25, 8, 16}, {0, 8, 24, 64}},
      {"80x25 of 9x16 cells", {80, 25, 9, 16}, {0, 11, 24, 57}},
      {"80x24, cell size unknown", {80, 24, 0, 0}, {0, 9, 23, 61}},
      {"200x60 of 10x20 cells", {200, 60, 10, 20}, {0, 21, 59, 157}},
      {"120x40 of 7x15 cells", {120, 40, 7, 15}, {0, 4, 39, 111}},
      {"80x60: the width limits, centred down", {80, 60, 10, 20}, {14, 0, 30, 80}},
      {"one row: nothing fits off the last row", {80, 1, 10, 20}, {}},
      {"no columns", {0, 25, 10, 20}, {}},
  };
  for (const PlacementCase& c : cases) {
    const PicturePlacement got = PlacePicture(c.terminal);
    EXPECT_EQ(got, c.expected) << c.label << ": got top " << got.top_row << " left "
                               << got.left_column << " rows " << got.rows << " columns "
                               << got.columns;
  }
}

// A limit on the picture's cells keeps it 4:3 within the limit, centred in the terminal.
TEST(PlacePictureTest, StaysWithinALimit) {
  // A zero in the limit leaves that side free. At 100 columns of 10 pixels the height is 750
  // pixels, 37.5 rows rounded to 38, and the top is (59 - 38) / 2 = 10.
  const struct {
    const char* label;
    TerminalGeometry terminal;
    PictureLimit limit;
    PicturePlacement expected;
  } cases[] = {
      {"columns limit", {200, 60, 10, 20}, {100, 50}, {10, 50, 38, 100}},
      {"rows limit", {200, 60, 10, 20}, {0, 30}, {14, 60, 30, 80}},
      {"a limit larger than the terminal changes nothing",
       {80, 25, 10, 20},
       {500, 500},
       {0, 8, 24, 64}},
  };
  for (const auto& c : cases) {
    const PicturePlacement got = PlacePicture(c.terminal, c.limit);
    EXPECT_EQ(got, c.expected) << c.label << ": got top " << got.top_row << " left "
                               << got.left_column << " rows " << got.rows << " columns "
                               << got.columns;
  }
}

// Every placement over a sweep of terminals: inside, off the last row, centred, as large as
// one side allows, and 4:3 to within half a cell.
TEST(PlacePictureTest, KeepsItsRulesOverManyTerminals) {
  const int cells[][2] = {{0, 0}, {8, 16}, {9, 18}, {12, 24}, {6, 13}, {16, 16}};
  for (const auto& cell : cells) {
    for (int columns = 20; columns <= 300; columns += 7) {
      // Starts at two rows, since a single row leaves no height for the picture.
      for (int rows = 2; rows <= 100; rows += 3) {
        const TerminalGeometry terminal{columns, rows, cell[0], cell[1]};
        const PicturePlacement p = PlacePicture(terminal);
        const int cw = cell[0] > 0 ? cell[0] : kFallbackCellWidthPx;
        const int ch = cell[1] > 0 ? cell[1] : kFallbackCellHeightPx;
        const std::string label = std::to_string(columns) + "x" + std::to_string(rows) +
                                  " cells of " + std::to_string(cw) + "x" + std::to_string(ch);
        ASSERT_GT(p.rows, 0) << label;
        ASSERT_GT(p.columns, 0) << label;
        EXPECT_LE(p.top_row + p.rows, rows - 1) << label << ": reaches the last row";
        EXPECT_LE(p.left_column + p.columns, columns) << label;
        EXPECT_EQ(p.top_row, (rows - 1 - p.rows) / 2) << label;
        EXPECT_EQ(p.left_column, (columns - p.columns) / 2) << label;
        EXPECT_TRUE(p.rows == rows - 1 || p.columns == columns) << label << ": not the largest";
        // At exactly 4:3, three times the width equals four times the height in pixels. Rounding
        // one side to whole cells shifts this by up to 3 * cw / 2 or 4 * ch / 2; the check doubles
        // the error to stay in integers.
        const int shape_error = std::abs(3 * p.columns * cw - 4 * p.rows * ch);
        EXPECT_LE(2 * shape_error, std::max(3 * cw, 4 * ch)) << label << ": not 4:3";
      }
    }
  }
}

}  // namespace
}  // namespace picture
