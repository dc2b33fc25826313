#include "picture/text_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture {
namespace {

using Rows = std::vector<std::string>;

// A hint list built in drawing order.
struct Hints {
  Hints& Text(int x, int y, const std::string& text,
              pc::TextDirection direction = pc::TextDirection::kHorizontal, int colour = 15) {
    pc::TextHint hint;
    hint.x = x;
    hint.y = y;
    hint.direction = direction;
    hint.text = text;
    hint.colour = static_cast<std::uint8_t>(colour);
    hint.order = hints.size();
    hints.texts.push_back(hint);
    return *this;
  }
  Hints& Mark(pc::MarkShape shape, int x, int y, int colour = 15) {
    hints.marks.push_back({shape, x, y, 2, 2, static_cast<std::uint8_t>(colour), hints.size()});
    return *this;
  }
  pc::GraphicsHints hints;
};

// The cells as rows of their ASCII characters, '.' where a cell keeps its block.
Rows Picture(const std::vector<OverlayCell>& cells, int columns) {
  Rows rows;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i % static_cast<std::size_t>(columns) == 0) rows.emplace_back();
    rows.back() += cells[i].glyph == 0 ? '.' : cells[i].ascii;
  }
  return rows;
}

// Line cells from rows of '#' (a line) and '.'.
std::vector<std::uint8_t> Lines(const Rows& rows) {
  std::vector<std::uint8_t> cells;
  for (const std::string& row : rows) {
    for (const char c : row) cells.push_back(c == '#');
  }
  return cells;
}

// 100 x 30 pixels on 10 x 3 cells: a cell is 10 pixels wide, so the 8-pixel characters of a
// text need more cells than their pixels cover.
constexpr OverlayGeometry kNarrowCells{100, 30, 10, 3};

struct AnchorCase {
  const char* name;
  int x;
  std::string text;
  std::string row;  // the middle row
};

TEST(TextOverlayTest, TextsKeepTheirAnchorsAndTakeTheRoomTheyNeed) {
  const AnchorCase cases[] = {
      // Ink "12.5" from x 24 to 55: its last character's middle is in cell 5.
      {"a right-aligned number ends where its last character stands", 0, "   12.5", "..12.5...."},
      // Ink from x 30 to 69, its middle at 50.
      {"a text without blanks keeps its middle", 30, "Title", "...Title.."},
      // First character's middle at x 56.
      {"a text with trailing blanks starts where its first character stands", 52, "ab  ",
       ".....ab..."},
      {"a text that would leave the picture moves in", 60, "Right", ".....Right"},
      {"one longer than the picture loses what lies beyond its edges", 2, "ABCDEFGHIJKL",
       "BCDEFGHIJK"},
      {"a text of blanks writes nothing", 0, "    ", ".........."},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows picture =
        Picture(LayOutHints(Hints().Text(c.x, 11, c.text).hints, kNarrowCells), 10);
    EXPECT_EQ(picture, (Rows{"..........", c.row, ".........."}));
  }
}

TEST(TextOverlayTest, TextKeepsItsPlaceWhereCellsAreFinerThanItsCharacters) {
  // 100 pixels on 25 cells: 4 pixels a cell. Each text keeps its anchor, so the characters
  // bunch up towards it.
  const OverlayGeometry fine{100, 24, 25, 3};
  const Rows picture = Picture(
      LayOutHints(Hints().Text(0, 0, "  ab").Text(40, 8, "Mid").Text(64, 16, "x  ").hints, fine),
      25);
  const Rows expected = {
      // The middle of "ab"'s "b" is at x 28, in cell 7; "Mid" around x 52; "x" at x 68.
      "......ab.................",
      "............Mid..........",
      ".................x.......",
  };
  EXPECT_EQ(picture, expected);
}

TEST(TextOverlayTest, VerticalTextIsAColumnCentredOnItsInk) {
  // 40 x 40 pixels on 4 x 8 cells: 5 pixels a row. The column keeps its middle, at y 24.
  const OverlayGeometry geometry{40, 40, 4, 8};
  const Rows picture = Picture(
      LayOutHints(Hints().Text(0, 12, "Yes", pc::TextDirection::kVertical).hints, geometry), 4);
  const Rows expected = {"....", "....", "....", "Y...", "e...", "s...", "....", "...."};
  EXPECT_EQ(picture, expected);
  // On 10-pixel rows the 8-pixel characters need more rows than the picture has: the column
  // loses what lies beyond its edge.
  const Rows tall = Picture(
      LayOutHints(Hints().Text(0, 0, "ABCDE", pc::TextDirection::kVertical).hints, {40, 40, 4, 4}),
      4);
  EXPECT_EQ(tall, (Rows{"A...", "B...", "C...", "D..."}));
}

TEST(TextOverlayTest, TextsOnOneRowStayApartWhereThereIsRoom) {
  const OverlayGeometry geometry{200, 30, 20, 3};
  // "left" ends in cell 6 and "right" would start in cell 7, touching it: it moves a cell on.
  const Rows picture =
      Picture(LayOutHints(Hints().Text(32, 11, "left").Text(72, 11, "right").hints, geometry), 20);
  EXPECT_EQ(picture[1], "...left.right.......");
}

TEST(TextOverlayTest, ATextThatCannotStayBesideAnotherTakesTheNextRowOrCoversIt) {
  // Both texts in the middle row: the second drawn moves to the row its ink lies nearer (its
  // middle is at y 16, below the middle of the row), as two cells along cannot free it.
  Rows picture = Picture(
      LayOutHints(Hints().Text(20, 11, "first").Text(20, 12, "second").hints, kNarrowCells), 10);
  EXPECT_EQ(picture, (Rows{"..........", "..first...", ".second..."}));

  // Three texts on one place of a one-row picture: no other place is free, so the last drawn
  // is seen where they overlap.
  const OverlayGeometry one_row{100, 10, 10, 1};
  picture = Picture(
      LayOutHints(Hints().Text(20, 1, "aaaaaa").Text(28, 1, "bb").Text(28, 1, "cc").hints, one_row),
      10);
  EXPECT_EQ(picture, (Rows{".aaccaa..."}));
}

TEST(TextOverlayTest, ATextBelowAnotherStaysBelowIt) {
  // The numbers under an axis and the label under them, drawn label first. The numbers share
  // the axis's row: they go down a row, off it. The label would share theirs: it keeps below
  // them, on the frame's row, rather than go above them onto the axis.
  const OverlayGeometry geometry{100, 40, 10, 4};
  const Rows lines = {"..........", "##########", "..........", "##########"};
  const Rows picture = Picture(
      LayOutHints(Hints().Text(24, 22, "Label").Text(0, 12, "   1.0").Text(48, 12, "   2.0").hints,
                  geometry, Lines(lines)),
      10);
  EXPECT_EQ(picture, (Rows{"..........", "..........", "..1.0..2.0", "..Label..."}));
}

TEST(TextOverlayTest, TextStepsAsideFromALineCell) {
  // A number ending at the cell of a tick moves one cell left, off it.
  const Rows lines = {"..........", ".....#....", ".........."};
  const Rows picture =
      Picture(LayOutHints(Hints().Text(0, 11, "   12.5").hints, kNarrowCells, Lines(lines)), 10);
  EXPECT_EQ(picture[1], ".12.5.....");
}

TEST(TextOverlayTest, TextsDrawnOnOnePixelRowStayOnOneRow) {
  // Only the second number shares its cells with a line (the axis's end): both go down a row
  // together rather than stand on two rows.
  const OverlayGeometry geometry{200, 30, 20, 3};
  const Rows lines = {"....................", "..........##########", "...................."};
  const Rows picture =
      Picture(LayOutHints(Hints().Text(0, 12, "  1.000").Text(100, 12, "  2.000").hints, geometry,
                          Lines(lines)),
              20);
  EXPECT_EQ(picture,
            (Rows{"....................", "....................", ".1.000.....2.000...."}));
}

TEST(TextOverlayTest, MarksAreCharactersInTheCellOfTheirCentre) {
  const OverlayGeometry geometry{100, 30, 10, 3};
  const std::vector<OverlayCell> cells = LayOutHints(Hints()
                                                         .Mark(pc::MarkShape::kPlus, 5, 5)
                                                         .Mark(pc::MarkShape::kCross, 19, 5)
                                                         .Mark(pc::MarkShape::kDiamond, 20, 5, 3)
                                                         .Mark(pc::MarkShape::kStar, 99, 29)
                                                         .Mark(pc::MarkShape::kFork, 50, 15)
                                                         // Later drawn wins the shared cell.
                                                         .Mark(pc::MarkShape::kPlus, 55, 18)
                                                         .hints,
                                                     geometry);
  EXPECT_EQ(Picture(cells, 10), (Rows{"+xo.......", ".....+....", ".........*"}));
  EXPECT_EQ(cells[2], (OverlayCell{U'\u25C6', 'o', 3}));
  EXPECT_EQ(cells[0].glyph, U'+');
  EXPECT_EQ(cells[1].glyph, U'x');
}

TEST(TextOverlayTest, MarkCellFollowsTheBlocksOfTheScaledPicture) {
  // 200 pixels on 24 rows: the blocks' pixel rows begin at 8.33-pixel steps rounded down, so
  // pixel 116 is the top of row 14, not the bottom of row 13.
  const OverlayGeometry geometry{10, 200, 1, 24};
  const std::vector<OverlayCell> cells =
      LayOutHints(Hints().Mark(pc::MarkShape::kPlus, 5, 116).hints, geometry);
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_EQ(cells[14].glyph, U'+');
}

TEST(TextOverlayTest, ALaterMarkWinsOverATextAndTextsAvoidMarks) {
  // "ab" would cover the mark's cell; it moves a cell left instead.
  Rows picture =
      Picture(LayOutHints(Hints().Text(24, 11, "ab").Mark(pc::MarkShape::kCross, 45, 15).hints,
                          kNarrowCells),
              10);
  EXPECT_EQ(picture[1], "..abx.....");
  // With no room to move, the mark drawn after the text shows in their shared cell.
  const OverlayGeometry tight{20, 10, 2, 1};
  picture = Picture(
      LayOutHints(Hints().Text(2, 1, "ab").Mark(pc::MarkShape::kCross, 15, 5).hints, tight), 2);
  EXPECT_EQ(picture, (Rows{"ax"}));
}

TEST(TextOverlayTest, TextKeepsItsColourAndCodePage437Characters) {
  const std::vector<OverlayCell> cells = LayOutHints(Hints()
                                                         .Text(0, 0,
                                                               "\xF8"
                                                               "C",
                                                               pc::TextDirection::kHorizontal, 14)
                                                         .hints,
                                                     {16, 8, 2, 1});
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], (OverlayCell{U'\u00B0', 'o', 14}));
  EXPECT_EQ(cells[1], (OverlayCell{U'C', 'C', 14}));
}

TEST(TextOverlayTest, NoCellsGiveNoOverlay) {
  EXPECT_TRUE(LayOutHints(Hints().Text(0, 0, "a").hints, {0, 0, 0, 0}).empty());
}

}  // namespace
}  // namespace picture
