/*
 * Plays back terminal text made of block symbols into a grid with two by two characters for each
 * cell, '#' for lit and '.' for dark. DecodeSymbols walks the bytes with a cursor and a pen:
 * cursor sequences move the one, colour sequences go through Parameters and ApplySgr to the other,
 * and a symbol paints its four quarters. Colours are reduced to black or not black. The first
 * thing it cannot interpret sets the error and ends the walk.
 */
#include "picture/symbol_image_support.h"

#include <array>
#include <cctype>
#include <vector>

namespace picture_test {
namespace {

// Which quarters of a cell a block symbol covers in the foreground colour.
constexpr int kTopLeft = 1;
// The quarters are separate bits, so that a symbol's cover can be their union.
constexpr int kTopRight = 2;
constexpr int kBottomLeft = 4;
constexpr int kBottomRight = 8;

struct BlockSymbol {
  char32_t code;
  int quarters;
};

constexpr std::array<BlockSymbol, 16> kBlocks{{
    {U' ', 0},
    {U'\u2588', kTopLeft | kTopRight | kBottomLeft | kBottomRight},  // full block
    {U'\u2580', kTopLeft | kTopRight},                               // upper half
    {U'\u2584', kBottomLeft | kBottomRight},                         // lower half
    {U'\u258C', kTopLeft | kBottomLeft},                             // left half
    {U'\u2590', kTopRight | kBottomRight},                           // right half
    {U'\u2598', kTopLeft},
    {U'\u259D', kTopRight},
    {U'\u2596', kBottomLeft},
    {U'\u2597', kBottomRight},
    {U'\u259A', kTopLeft | kBottomRight},
    {U'\u259E', kTopRight | kBottomLeft},
    {U'\u259B', kTopLeft | kTopRight | kBottomLeft},
    {U'\u259C', kTopLeft | kTopRight | kBottomRight},
    {U'\u2599', kTopLeft | kBottomLeft | kBottomRight},
    {U'\u259F', kTopRight | kBottomLeft | kBottomRight},
}};

// Starts with one zero, so the result is never empty and a bare "ESC[m" acts as a reset. "0;93;44"
// gives 0, 93 and 44.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values{0};
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// Starts dark on dark, which is also what a reset restores.
struct Pen {
  bool foreground_lit = false;
  bool background_lit = false;
};

// SGR colours: 30-37/40-47 and 90-97/100-107, 38;5;n and 38;2;r;g;b (and the 48 forms).
// Black is 30/40, 256-colour numbers 0 and 16, and RGB 0,0,0.
void ApplySgr(const std::vector<int>& values, Pen& pen) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      pen = {};
    } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
      pen.foreground_lit = v != 30;
    } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
      pen.background_lit = v != 40;
    } else if ((v == 38 || v == 48) && i + 1 < values.size()) {
      bool lit = false;
      if (values[i + 1] == 5 && i + 2 < values.size()) {
        lit = values[i + 2] != 0 && values[i + 2] != 16;
        // Skips the colour's own numbers, which would otherwise be taken for codes: in 38;5;30 the
        // 30 would turn the ink black.
        i += 2;
      } else if (values[i + 1] == 2 && i + 4 < values.size()) {
        lit = values[i + 2] + values[i + 3] + values[i + 4] > 0;
        i += 4;
      }
      (v == 38 ? pen.foreground_lit : pen.background_lit) = lit;
    }
  }
}

// One UTF-8 character at `pos`, moving past it.
char32_t ReadUtf8(std::string_view text, std::size_t& pos) {
  // The caller must make sure that `pos` is inside the text.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload. For E2 96 88, two bytes follow and the mask is 0x0F:
  // 2, then 0x96, then 0x2588, the full block.
  char32_t code = more == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> more));
  for (; more > 0 && pos < text.size(); --more) {
    code = code << 6 | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  return code;
}

}  // namespace

SymbolPicture DecodeSymbols(std::string_view bytes, int columns, int rows) {
  SymbolPicture picture;
  picture.rows.assign(static_cast<std::size_t>(rows) * 2,
                      std::string(static_cast<std::size_t>(columns) * 2, '.'));
  Pen pen;
  int row = 0;
  int column = 0;
  std::size_t pos = 0;
  while (pos < bytes.size() && picture.error.empty()) {
    if (bytes[pos] == '\x1b') {
      if (pos + 1 >= bytes.size() || bytes[pos + 1] != '[') {
        picture.error = "an escape sequence other than CSI";
        break;
      }
      std::size_t end = pos + 2;
      while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
      // Checked before bytes[end] is read below.
      if (end >= bytes.size()) {
        picture.error = "an unfinished CSI sequence";
        break;
      }
      const std::vector<int> values = Parameters(bytes.substr(pos + 2, end - pos - 2));
      if (bytes[end] == 'H') {
        // Terminal positions count from 1 and the grid from 0: "3;5" becomes row 2, column 4. A
        // missing column means the first.
        row = values[0] - 1;
        column = (values.size() > 1 ? values[1] : 1) - 1;
      } else if (bytes[end] == 'm') {
        ApplySgr(values, pen);
      } else {
        picture.error = std::string("CSI ending in ") + bytes[end];
      }
      pos = end + 1;
      continue;
    }
    const char32_t code = ReadUtf8(bytes, pos);
    // -1 marks an unknown symbol, because 0 is a valid cover: the space.
    int quarters = -1;
    for (const BlockSymbol& block : kBlocks) {
      if (block.code == code) quarters = block.quarters;
    }
    if (quarters < 0) {
      picture.error = "a symbol that is not a half or quadrant block: U+" +
                      std::to_string(static_cast<unsigned>(code));
      break;
    }
    // The cursor does not wrap, so text that goes on past the last column without a new position
    // ends here, before anything is written outside the grid.
    if (row < 0 || row >= rows || column < 0 || column >= columns) {
      picture.error = "a symbol outside the terminal at row " + std::to_string(row) + ", column " +
                      std::to_string(column);
      break;
    }
    // The order matters: i / 2 gives the half row and i % 2 the half column. For the cell at row
    // 2, column 4, the bottom left quarter (i = 2) goes to y 5, x 8.
    const int corners[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    for (int i = 0; i < 4; ++i) {
      // Quarters the symbol leaves open show the paper, so a space on a lit background paints four
      // '#'.
      const bool lit = (quarters & corners[i]) != 0 ? pen.foreground_lit : pen.background_lit;
      const auto y = static_cast<std::size_t>(row * 2 + i / 2);
      const auto x = static_cast<std::size_t>(column * 2 + i % 2);
      picture.rows[y][x] = lit ? '#' : '.';
    }
    ++column;
  }
  return picture;
}

}  // namespace picture_test
