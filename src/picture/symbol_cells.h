#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/colours.h"

namespace picture {

// Which quarters of a cell are drawn in its ink: one bit each.
inline constexpr std::uint8_t kTopLeftQuarter = 1;
inline constexpr std::uint8_t kTopRightQuarter = 2;
inline constexpr std::uint8_t kBottomLeftQuarter = 4;
inline constexpr std::uint8_t kBottomRightQuarter = 8;

// One terminal cell of a symbols picture: its quarters in `ink` where `quarters` has the bit,
// in `paper` elsewhere (colour numbers); or, where `character` is set, that character in ink
// on paper (`ascii_character` on a terminal without Unicode).
struct SymbolCell {
  std::uint8_t quarters = 0;
  std::uint8_t ink = 0;
  std::uint8_t paper = 0;
  char32_t character = 0;
  char ascii_character = 0;
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};

// The cells of a picture given as 2 x 2 colour numbers per cell (`columns` * 2 wide, `rows`
// * 2 high, row by row), row by row. A cell of one or two colours is exact: the higher colour
// number is the ink, so a lit pixel stays lit on the background 0. A cell of three or four
// keeps its two commonest (the higher number first among equals) and gives each other quarter
// to whichever of them is nearer in `palette` (0xRRGGBB).
std::vector<SymbolCell> ChooseSymbolCells(std::span<const std::uint8_t> quarters, int columns,
                                          int rows, const std::array<std::uint32_t, 16>& palette);

// The block element that draws `quarters` in the foreground: space, the half and quadrant
// blocks, the full block.
char32_t BlockSymbol(std::uint8_t quarters);
// An ASCII character whose ink sits about where the quarters are, for terminals without
// Unicode.
char AsciiSymbol(std::uint8_t quarters);

// Where the cells go and how they are written.
struct SymbolTextStyle {
  int top_row = 0;  // 0-based terminal cells
  int left_column = 0;
  bool ascii = false;  // AsciiSymbol instead of BlockSymbol
  ColourPlan colours;  // how the terminal shows the CGA colours
};

// The cells (`columns` of them a row) as terminal text: each row after a cursor move to its
// place, colours set only where a cell needs others than the one before, the attributes reset
// at the end. `palette` turns the cells' colour numbers into light (0xRRGGBB); each is shown
// as the nearest CGA colour.
std::string SymbolText(const std::vector<SymbolCell>& cells, int columns,
                       const std::array<std::uint32_t, 16>& palette, const SymbolTextStyle& style);

}  // namespace picture
