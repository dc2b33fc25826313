#include "picture/symbol_cells.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "pc/utf8.h"
#include "picture/cursor_move.h"

namespace picture {
namespace {

constexpr std::uint8_t kColourNumberMask = 0x0F;
constexpr std::uint8_t kAllQuarters = 0x0F;
constexpr std::uint8_t kQuarterBits[4] = {kTopLeftQuarter, kTopRightQuarter, kBottomLeftQuarter,
                                          kBottomRightQuarter};

int SquaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

SymbolCell ChooseCell(const std::uint8_t (&colours)[4],
                      const std::array<std::uint32_t, 16>& palette) {
  int count[16] = {};
  for (const std::uint8_t colour : colours) ++count[colour];
  // The two commonest colours, the higher number first among equals.
  int first = -1;
  int second = -1;
  for (int colour = 15; colour >= 0; --colour) {
    if (count[colour] == 0) continue;
    if (first < 0 || count[colour] > count[first]) {
      second = first;
      first = colour;
    } else if (second < 0 || count[colour] > count[second]) {
      second = colour;
    }
  }
  SymbolCell cell;
  if (second < 0) {
    // One colour: a full block of it, or blank background.
    cell.ink = static_cast<std::uint8_t>(first);
    cell.quarters = first == 0 ? 0 : kAllQuarters;
    return cell;
  }
  cell.ink = static_cast<std::uint8_t>(std::max(first, second));
  cell.paper = static_cast<std::uint8_t>(std::min(first, second));
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t colour = colours[i];
    const bool ink =
        colour == cell.ink ||
        (colour != cell.paper && SquaredDistance(palette[colour], palette[cell.ink]) <=
                                     SquaredDistance(palette[colour], palette[cell.paper]));
    if (ink) cell.quarters |= kQuarterBits[i];
  }
  return cell;
}

}  // namespace

std::vector<SymbolCell> ChooseSymbolCells(std::span<const std::uint8_t> quarters, int columns,
                                          int rows, const std::array<std::uint32_t, 16>& palette) {
  if (columns <= 0 || rows <= 0) return {};
  const auto width = static_cast<std::size_t>(columns) * 2;
  if (quarters.size() < width * static_cast<std::size_t>(rows) * 2) return {};
  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row) {
    const std::uint8_t* top = quarters.data() + row * 2 * width;
    const std::uint8_t* bottom = top + width;
    for (std::size_t x = 0; x < width; x += 2) {
      const std::uint8_t colours[4] = {
          static_cast<std::uint8_t>(top[x] & kColourNumberMask),
          static_cast<std::uint8_t>(top[x + 1] & kColourNumberMask),
          static_cast<std::uint8_t>(bottom[x] & kColourNumberMask),
          static_cast<std::uint8_t>(bottom[x + 1] & kColourNumberMask)};
      cells.push_back(ChooseCell(colours, palette));
    }
  }
  return cells;
}

char32_t BlockSymbol(std::uint8_t quarters) {
  // Indexed by the quarter bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
  static constexpr char32_t kBlocks[16] = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  return kBlocks[quarters & kAllQuarters];
}

char AsciiSymbol(std::uint8_t quarters) {
  // A line along a side of the cell reads as one: '"' and '_' for the top and bottom halves,
  // '|' for either side, the corners as the marks that sit there; three quarters or the
  // whole cell as '#'.
  static constexpr char kAscii[16] = {' ', '`',  '\'', '"', ',', '|', '/', '#',
                                      '.', '\\', '|',  '#', '_', '#', '#', '#'};
  return kAscii[quarters & kAllQuarters];
}

namespace {

// SGR 0: the colours of the picture must not leak into what is written next.
constexpr std::string_view kResetAttributes = "\x1b[0m";

int NearestCgaColour(std::uint32_t rgb) {
  int best = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (SquaredDistance(rgb, kCgaColours[static_cast<std::size_t>(colour)]) <
        SquaredDistance(rgb, kCgaColours[static_cast<std::size_t>(best)])) {
      best = colour;
    }
  }
  return best;
}

// The SGR sequence for ink on paper, from a clean state.
std::string Pen(const ColourPlan& plan, int ink, int paper) {
  std::string sgr = "\x1b[0";
  if (plan.colours[static_cast<std::size_t>(ink)].bold) sgr += ";1";
  for (const auto& [colour, background] : {std::pair{ink, false}, std::pair{paper, true}}) {
    const std::string parameters = SgrColourInSession(plan, colour, background);
    if (!parameters.empty()) sgr += ";" + parameters;
  }
  return sgr + "m";
}

}  // namespace

std::string SymbolText(const std::vector<SymbolCell>& cells, int columns,
                       const std::array<std::uint32_t, 16>& palette, const SymbolTextStyle& style) {
  if (columns <= 0) return {};
  std::array<int, 16> cga{};
  for (std::size_t i = 0; i < cga.size(); ++i) cga[i] = NearestCgaColour(palette[i]);
  std::array<std::string, 256> pens;  // by ink * 16 + paper, made when first needed
  std::string out;
  out.reserve(cells.size() * 4);
  int ink = -1;
  int paper = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto column = static_cast<int>(i % static_cast<std::size_t>(columns));
    if (column == 0) {
      out += CursorTo(style.top_row + static_cast<int>(i / static_cast<std::size_t>(columns)),
                      style.left_column);
    }
    const SymbolCell& cell = cells[i];
    // A blank cell shows only its paper and a full one only its ink: the other colour stays
    // as it was, so a run of them needs no new colours.
    const bool character = cell.character != 0;
    int want_ink = cga[cell.ink];
    int want_paper = cga[cell.paper];
    if (!character && cell.quarters == 0 && ink >= 0) want_ink = ink;
    if (!character && cell.quarters == 0x0F && paper >= 0) want_paper = paper;
    if (want_ink != ink || want_paper != paper) {
      ink = want_ink;
      paper = want_paper;
      std::string& pen = pens[static_cast<std::size_t>(ink * 16 + paper)];
      if (pen.empty()) pen = Pen(style.colours, ink, paper);
      out += pen;
    }
    if (character) {
      if (style.ascii) {
        out += cell.ascii_character;
      } else {
        pc::AppendUtf8(out, cell.character);
      }
    } else if (style.ascii) {
      out += AsciiSymbol(cell.quarters);
    } else {
      pc::AppendUtf8(out, BlockSymbol(cell.quarters));
    }
  }
  out += kResetAttributes;
  return out;
}

}  // namespace picture
