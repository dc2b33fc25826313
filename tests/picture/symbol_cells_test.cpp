#include "picture/symbol_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/colours.h"

namespace picture {
namespace {

constexpr std::uint8_t kTL = kTopLeftQuarter;
constexpr std::uint8_t kTR = kTopRightQuarter;
constexpr std::uint8_t kBL = kBottomLeftQuarter;
constexpr std::uint8_t kBR = kBottomRightQuarter;

struct CellCase {
  const char* label;
  std::array<std::uint8_t, 4> colours;  // top left, top right, bottom left, bottom right
  SymbolCell expected;
};

TEST(SymbolCellsTest, ChoosesEachCellsSymbolAndColours) {
  const CellCase cases[] = {
      {"background", {0, 0, 0, 0}, {0, 0, 0}},
      {"one lit colour fills the cell", {15, 15, 15, 15}, {kTL | kTR | kBL | kBR, 15, 0}},
      {"a lit corner", {15, 0, 0, 0}, {kTL, 15, 0}},
      {"a diagonal", {0, 15, 15, 0}, {kTR | kBL, 15, 0}},
      {"two lit colours: the higher number is the ink", {1, 14, 14, 1}, {kTR | kBL, 14, 1}},
      // Black twice, white and light cyan once: white wins the tie; light cyan is nearer
      // white than black.
      {"a third colour joins the nearer", {0, 0, 15, 11}, {kBL | kBR, 15, 0}},
      // Blue twice, black and yellow once: black is nearer blue.
      {"a third colour joins the paper", {0, 1, 1, 14}, {kBR, 14, 1}},
      // Four colours once each: light blue and red are kept; green and black are nearer red.
      {"four colours", {4, 2, 9, 0}, {kBL, 9, 4}},
  };
  for (const CellCase& c : cases) {
    const std::vector<std::uint8_t> quarters = {c.colours[0], c.colours[1], c.colours[2],
                                                c.colours[3]};
    const auto cells = ChooseSymbolCells(quarters, 1, 1, kCgaColours);
    ASSERT_EQ(cells.size(), 1U) << c.label;
    EXPECT_EQ(cells[0], c.expected)
        << c.label << ": quarters " << int{cells[0].quarters} << ", ink " << int{cells[0].ink}
        << ", paper " << int{cells[0].paper};
  }
}

TEST(SymbolCellsTest, CellsGoRowByRow) {
  // 2 x 2 cells: quarters of the top left cell lit at its top, the bottom right cell's right.
  const std::vector<std::uint8_t> quarters = {
      15, 15, 0, 0,  //
      0,  0,  0, 0,  //
      0,  0,  0, 7,  //
      0,  0,  0, 7,  //
  };
  const auto cells = ChooseSymbolCells(quarters, 2, 2, kCgaColours);
  const std::vector<SymbolCell> expected = {
      {kTL | kTR, 15, 0}, {0, 0, 0}, {0, 0, 0}, {kTR | kBR, 7, 0}};
  EXPECT_EQ(cells, expected);
  EXPECT_TRUE(ChooseSymbolCells(quarters, 3, 2, kCgaColours).empty()) << "too few quarters";
}

struct PlanCase {
  const char* label;
  TerminalColourAbility ability;
  std::string pen;  // yellow ink on blue paper
};

// The colours of a cell in each way a terminal can show them.
TEST(SymbolCellsTest, WritesColoursAsTheTerminalShowsThem) {
  const PlanCase cases[] = {
      {"direct colour", {1 << 24, true, false}, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {"256 colours", {256, false, false}, "\x1b[0;38;5;227;48;5;19m"},
      {"256 colours, slots redefined", {256, false, true}, "\x1b[0;38;5;227;48;5;19m"},
      {"16 colours", {16, false, false}, "\x1b[0;93;44m"},
      {"8 colours: bold for a bright ink", {8, false, false}, "\x1b[0;1;33;44m"},
      {"no colour", {0, false, false}, "\x1b[0;1m"},
  };
  const std::vector<SymbolCell> cells = {{kTL, 14, 1}};
  for (const PlanCase& c : cases) {
    SymbolTextStyle style;
    style.top_row = 2;
    style.left_column = 4;
    style.colours = PlanColours(c.ability);
    EXPECT_EQ(SymbolText(cells, 1, kCgaColours, style), "\x1b[3;5H" + c.pen + "\u2598\x1b[0m")
        << c.label;
  }
}

// Blank cells keep the ink and full ones the paper of the cell before: a line of them needs no
// new colours.
TEST(SymbolCellsTest, ColoursChangeOnlyWhereACellNeedsOthers) {
  const std::vector<SymbolCell> cells = {
      {0, 0, 0}, {0, 0, 0},    {15, 15, 0}, {15, 15, 0}, {kTL, 15, 0},  // first row
      {0, 0, 0}, {kBR, 14, 0}, {0, 0, 0},   {15, 15, 0}, {15, 15, 0},   // second row
  };
  SymbolTextStyle style;
  style.colours = PlanColours({16, false, false});
  EXPECT_EQ(SymbolText(cells, 5, kCgaColours, style),
            "\x1b[1;1H\x1b[0;30;40m  \x1b[0;97;40m\u2588\u2588\u2598"
            "\x1b[2;1H \x1b[0;93;40m\u2597 \x1b[0;97;40m\u2588\u2588\x1b[0m");
  style.ascii = true;
  EXPECT_EQ(SymbolText(cells, 5, kCgaColours, style),
            "\x1b[1;1H\x1b[0;30;40m  \x1b[0;97;40m##`"
            "\x1b[2;1H \x1b[0;93;40m. \x1b[0;97;40m##\x1b[0m");
}

// A character cell shows its character in its ink on its paper, whatever the cell before left.
TEST(SymbolCellsTest, CharacterCellsAreWrittenInTheirOwnColours) {
  const std::vector<SymbolCell> cells = {
      {0, 0, 0},   {0, 14, 0, U'\u25C6', 'o'}, {0, 14, 0, U'A', 'A'},
      {15, 15, 0}, {0, 0, 0, U'b', 'b'},
  };
  SymbolTextStyle style;
  style.colours = PlanColours({16, false, false});
  EXPECT_EQ(SymbolText(cells, 5, kCgaColours, style),
            "\x1b[1;1H\x1b[0;30;40m \x1b[0;93;40m\u25C6A\x1b[0;97;40m\u2588\x1b[0;30;40mb\x1b[0m");
  style.ascii = true;
  EXPECT_EQ(SymbolText(cells, 5, kCgaColours, style),
            "\x1b[1;1H\x1b[0;30;40m \x1b[0;93;40moA\x1b[0;97;40m#\x1b[0;30;40mb\x1b[0m");
}

// A palette other than the CGA colours is shown in the nearest of them.
TEST(SymbolCellsTest, OtherPaletteColoursShowAsTheNearestCgaColour) {
  std::array<std::uint32_t, 16> palette = kCgaColours;
  palette[3] = 0xF0F0F0;  // nearly white
  const std::vector<SymbolCell> cells = {{15, 3, 0}};
  SymbolTextStyle style;
  style.colours = PlanColours({16, false, false});
  EXPECT_EQ(SymbolText(cells, 1, palette, style), "\x1b[1;1H\x1b[0;97;40m\u2588\x1b[0m");
}

}  // namespace
}  // namespace picture
