#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"
#include "picture/sixel_image_support.h"
#include "picture/symbol_image_support.h"

namespace picture {
namespace {

using picture_test::DecodeSixel;
using picture_test::DecodeSymbols;

constexpr std::uint8_t kWhite = 15;

// A framebuffer holding nothing but a one-pixel frame around its edge, white on black.
pc::Framebuffer FrameOnly(int width, int height) {
  pc::Framebuffer framebuffer;
  framebuffer.active = true;
  framebuffer.Reset(width, height);
  framebuffer.palette[kWhite] = 0xFFFFFF;
  for (int x = 0; x < width; ++x) {
    framebuffer.set(x, 0, kWhite);
    framebuffer.set(x, height - 1, kWhite);
  }
  for (int y = 0; y < height; ++y) {
    framebuffer.set(0, y, kWhite);
    framebuffer.set(width - 1, y, kWhite);
  }
  return framebuffer;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

struct ProtocolCase {
  GraphicsProtocol protocol;
  const char* label;
  const char* introducer;  // right after the cursor move; nullptr for symbols
};

TEST(PicturePainterTest, ForcedProtocolsSpeakTheirOwnImageSequence) {
  const ProtocolCase cases[] = {
      {GraphicsProtocol::kSixel, "sixel", "\x1bP"},
      {GraphicsProtocol::kKitty, "kitty", "\x1b_G"},
      {GraphicsProtocol::kIterm, "iterm", "\x1b]1337;File="},
      {GraphicsProtocol::kSymbols, "symbols", nullptr},
  };
  const pc::Framebuffer framebuffer = FrameOnly(640, 480);
  for (const ProtocolCase& c : cases) {
    PicturePainter painter(c.protocol);
    EXPECT_EQ(painter.protocol(), c.protocol) << c.label;
    const std::string out = painter.Paint(framebuffer, {80, 25, 0, 0});
    // The picture of 64 x 24 cells, centred: top row 1, column 9.
    const std::string_view cursor_move = "\x1b[1;9H";
    ASSERT_TRUE(StartsWith(out, cursor_move)) << c.label;
    const std::string_view rest = std::string_view(out).substr(cursor_move.size());
    if (c.introducer != nullptr) {
      EXPECT_TRUE(StartsWith(rest, c.introducer)) << c.label;
    } else {
      for (const char* image : {"\x1bP", "\x1b_G", "\x1b]1337"}) {
        EXPECT_EQ(out.find(image), std::string::npos) << c.label << " holds an image";
      }
    }
  }
}

TEST(PicturePainterTest, SixelIntroducerEndsInQAndTheImageIsTerminated) {
  PicturePainter painter(GraphicsProtocol::kSixel);
  const std::string out = painter.Paint(FrameOnly(640, 480), {80, 25, 0, 0});
  const std::size_t dcs = out.find("\x1bP");
  ASSERT_NE(dcs, std::string::npos);
  // DCS P1;P2;P3 q: only parameters between the introducer and its final q.
  const std::size_t q = out.find_first_not_of("0123456789;", dcs + 2);
  ASSERT_NE(q, std::string::npos);
  EXPECT_EQ(out[q], 'q');
  EXPECT_TRUE(out.ends_with("\x1b\\"));
}

struct SixelShapeCase {
  const char* label;
  int width;
  int height;
  TerminalGeometry terminal;
  int image_width;
  int image_height;
};

// The image at the placement's size in pixels, whatever the mode's pixel count, cut to whole
// six-pixel bands, and the frame's four sides all still there.
TEST(PicturePainterTest, SixelImageIsFourByThreeWithTheWholeFrame) {
  const SixelShapeCase cases[] = {
      {"640x480 at 80x25 of 10x20 cells", 640, 480, {80, 25, 10, 20}, 640, 480},
      {"640x200 at 80x25 is not squashed", 640, 200, {80, 25, 10, 20}, 640, 480},
      {"640x350 at 80x25 of 8x16 cells", 640, 350, {80, 25, 8, 16}, 512, 384},
      {"640x480 at 80x24: 460 rows cut to 456", 640, 480, {80, 24, 10, 20}, 610, 456},
      // Cells of unknown size are taken as small ones, so that the image cannot reach
      // beyond its rows on real cells of any common size and scroll the screen.
      {"640x480 at 80x25, cells unknown", 640, 480, {80, 25, 0, 0}, 384, 288},
      // xterm drops a sixel image larger than 1000 x 1000 pixels and shows nothing.
      {"200x60 of 10x20 cells: at most 1000 pixels wide", 640, 480, {200, 60, 10, 20}, 1000, 756},
      {"320x200 enlarged at 120x40 of 9x18", 320, 200, {120, 40, 9, 18}, 936, 702},
  };
  for (const SixelShapeCase& c : cases) {
    PicturePainter painter(GraphicsProtocol::kSixel);
    const auto image = DecodeSixel(painter.Paint(FrameOnly(c.width, c.height), c.terminal));
    ASSERT_EQ(image.width, c.image_width) << c.label;
    ASSERT_EQ(image.height, c.image_height) << c.label;
    int top = 0, bottom = 0, left = 0, right = 0, inside = 0;
    for (int x = 0; x < image.width; ++x) {
      top += image.at(x, 0);
      bottom += image.at(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
      left += image.at(0, y);
      right += image.at(image.width - 1, y);
    }
    // Enlarging may thicken a side to a few pixels; well inside the frame nothing is lit.
    for (int y = 4; y < image.height - 4; ++y) {
      for (int x = 4; x < image.width - 4; ++x) inside += image.at(x, y);
    }
    EXPECT_EQ(top, image.width) << c.label;
    EXPECT_EQ(bottom, image.width) << c.label;
    EXPECT_EQ(left, image.height) << c.label;
    EXPECT_EQ(right, image.height) << c.label;
    EXPECT_EQ(inside, 0) << c.label;
  }
}

// A one-pixel frame reduced to a picture of 61 x 23 cells must keep all four sides: plain
// downsampling would drop most of the frame.
TEST(PicturePainterTest, SymbolsKeepAOnePixelFrameAt80x24) {
  PicturePainter painter(GraphicsProtocol::kSymbols);
  const std::string out = painter.Paint(FrameOnly(640, 480), {80, 24, 0, 0});
  const PicturePlacement& p = painter.placement();
  ASSERT_EQ(p, (PicturePlacement{0, 9, 23, 61}));
  const auto picture = DecodeSymbols(out, 80, 24);
  ASSERT_EQ(picture.error, "");
  // Two picture pixels per cell each way; the frame lies on the outermost ones.
  const std::size_t top = 0;
  const std::size_t bottom = static_cast<std::size_t>(p.rows) * 2 - 1;
  const std::size_t left = static_cast<std::size_t>(p.left_column) * 2;
  const std::size_t right = left + static_cast<std::size_t>(p.columns) * 2 - 1;
  const std::string side(static_cast<std::size_t>(p.columns) * 2, '#');
  const std::string middle =
      "#" + std::string(static_cast<std::size_t>(p.columns) * 2 - 2, '.') + "#";
  for (std::size_t y = 0; y < picture.rows.size(); ++y) {
    const std::string& row = picture.rows[y];
    const std::string inside = row.substr(left, right - left + 1);
    if (y == top || y == bottom) {
      EXPECT_EQ(inside, side) << "row " << y;
    } else if (y < bottom) {
      EXPECT_EQ(inside, middle) << "row " << y;
    }
    EXPECT_EQ(row.substr(0, left) + row.substr(right + 1), std::string(160 - side.size(), '.'))
        << "row " << y << " lit outside the picture";
  }
}

TEST(PicturePainterTest, SymbolsShowEachCellsPattern) {
  // A framebuffer of exactly 2 x 2 pixels per cell of the picture, so each cell's symbol and
  // colours must reproduce its four pixels: single quarters, halves, diagonals, three quarters.
  pc::Framebuffer framebuffer;
  framebuffer.Reset(16, 12);
  framebuffer.palette[kWhite] = 0xFFFFFF;
  const std::vector<std::string> drawn = {
      "#...............", "..#.............", "....##..........", "....##..........",
      "........#.#.#.#.", "........#.#.#.#.", "................", "................",
      "################", "..............#.", "..............#.", "..............##",
  };
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (drawn[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
        framebuffer.set(x, y, kWhite);
      }
    }
  }
  // 8 x 6 cells of 15 x 15 pixels are 4:3; the terminal leaves a last row free.
  PicturePainter painter(GraphicsProtocol::kSymbols);
  const std::string out = painter.Paint(framebuffer, {8, 7, 15, 15});
  ASSERT_EQ(painter.placement(), (PicturePlacement{0, 0, 6, 8}));
  const auto picture = DecodeSymbols(out, 8, 7);
  ASSERT_EQ(picture.error, "");
  std::vector<std::string> expected = drawn;
  expected.push_back("................");
  expected.push_back("................");
  EXPECT_EQ(picture.rows, expected);
}

TEST(PicturePainterTest, SymbolsWriteHintedTextsAndMarksAsCharacters) {
  // A frame, a text's ink (a solid bar where its glyphs stand) and a mark's, and their hints.
  pc::Framebuffer framebuffer = FrameOnly(640, 480);
  for (int y = 100; y < 108; ++y) {
    for (int x = 300; x < 340; ++x) framebuffer.set(x, y, kWhite);
  }
  for (int d = -2; d <= 2; ++d) {
    framebuffer.set(200 + d, 300, kWhite);
    framebuffer.set(200, 300 + d, kWhite);
  }
  framebuffer.hints.texts.push_back(
      {300, 100, pc::TextDirection::kHorizontal, "Title", 14, 8, 8, 0});
  framebuffer.hints.marks.push_back({pc::MarkShape::kPlus, 200, 300, 2, 2, 15, 1});
  for (const auto symbols :
       {PicturePainter::Symbols::kUnicodeBlocks, PicturePainter::Symbols::kAscii}) {
    PicturePainter painter(GraphicsProtocol::kSymbols, symbols);
    const std::string out = painter.Paint(framebuffer, {80, 25, 0, 0});
    // 64 x 24 cells of 10 x 20 pixels from column 8: the text's middle (x 320) is in cell 32,
    // so it takes cells 30 to 34 of row 5; the mark is in cell 20 of row 15.
    const std::size_t title = out.find("Title");
    ASSERT_NE(title, std::string::npos);
    const std::size_t row = out.rfind("\x1b[6;9H", title);
    ASSERT_NE(row, std::string::npos) << "the title on row 5";
    // Nothing of the text's or the mark's ink is left as blocks: the frame's rows aside, the
    // rows hold blanks and characters only.
    std::string visible;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\x1b') {
        i = out.find_first_of("Hm", i);
        continue;
      }
      visible += out[i];
    }
    const std::string edge = symbols == PicturePainter::Symbols::kAscii ? "|" : "\u258C";
    const std::string right_edge = symbols == PicturePainter::Symbols::kAscii ? "|" : "\u2590";
    EXPECT_NE(
        visible.find(edge + std::string(29, ' ') + "Title" + std::string(28, ' ') + right_edge),
        std::string::npos)
        << visible;
    EXPECT_NE(visible.find(edge + std::string(19, ' ') + "+" + std::string(42, ' ') + right_edge),
              std::string::npos)
        << visible;
  }
}

TEST(PicturePainterTest, EraseDeletesKittyPlacementsOnly) {
  const struct {
    GraphicsProtocol protocol;
    std::string erase;
  } cases[] = {
      {GraphicsProtocol::kKitty, "\x1b_Ga=d,d=A,q=2\x1b\\"},
      {GraphicsProtocol::kSixel, ""},
      {GraphicsProtocol::kIterm, ""},
      {GraphicsProtocol::kSymbols, ""},
  };
  for (const auto& c : cases) {
    PicturePainter painter(c.protocol);
    painter.Paint(FrameOnly(64, 48), {80, 25, 0, 0});
    EXPECT_EQ(painter.Erase(), c.erase) << static_cast<int>(c.protocol);
  }
}

TEST(PicturePainterTest, NothingToPaintGivesNoBytes) {
  PicturePainter painter(GraphicsProtocol::kSixel);
  EXPECT_EQ(painter.Paint(pc::Framebuffer{}, {80, 25, 0, 0}), "");
  EXPECT_EQ(painter.Paint(FrameOnly(64, 48), {80, 1, 0, 0}), "");
  EXPECT_EQ(painter.placement(), PicturePlacement{});
}

TEST(PicturePainterTest, RepaintAfterResizeUsesTheNewPlacement) {
  PicturePainter painter(GraphicsProtocol::kSymbols);
  const pc::Framebuffer framebuffer = FrameOnly(640, 480);
  painter.Paint(framebuffer, {80, 25, 0, 0});
  const std::string out = painter.Paint(framebuffer, {80, 24, 0, 0});
  EXPECT_EQ(painter.placement(), (PicturePlacement{0, 9, 23, 61}));
  EXPECT_TRUE(StartsWith(out, "\x1b[1;10H"));
  EXPECT_EQ(DecodeSymbols(out, 80, 24).error, "");
}

// Outside a UTF-8 locale the symbols are ASCII characters, and a one-pixel frame still shows
// on the picture's first and last rows.
TEST(PicturePainterTest, AsciiSymbolsKeepTheFrameWithoutUnicode) {
  PicturePainter painter(GraphicsProtocol::kSymbols, PicturePainter::Symbols::kAscii);
  const std::string out = painter.Paint(FrameOnly(640, 480), {80, 24, 0, 0});
  // The text of each row, escape sequences left out; a row starts at each cursor move.
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < out.size() && !(out[end] >= '@' && out[end] <= '~')) ++end;
      if (end < out.size() && out[end] == 'H') rows.emplace_back();
      i = end;
      continue;
    }
    ASSERT_LT(static_cast<unsigned char>(out[i]), 0x80) << "byte " << i << " is not ASCII";
    ASSERT_FALSE(rows.empty());
    rows.back().push_back(out[i]);
  }
  ASSERT_EQ(rows.size(), 23u);
  for (const std::size_t row : {std::size_t{0}, rows.size() - 1}) {
    const std::size_t lit = static_cast<std::size_t>(
        std::count_if(rows[row].begin(), rows[row].end(), [](char c) { return c != ' '; }));
    EXPECT_GT(lit, rows[row].size() * 9 / 10) << "row " << row << ": \"" << rows[row] << "\"";
  }
}

// A print draws the same plot again: the same picture comes back without being encoded again,
// but a single changed pixel is painted afresh.
TEST(PicturePainterTest, RepaintsAChangedPictureAndReusesAnUnchangedOne) {
  PicturePainter painter(GraphicsProtocol::kSixel);
  pc::Framebuffer framebuffer = FrameOnly(640, 480);
  const std::string first = painter.Paint(framebuffer, {80, 25, 10, 20});
  for (int x = 100; x < 540; ++x) framebuffer.set(x, 240, kWhite);
  const std::string changed = painter.Paint(framebuffer, {80, 25, 10, 20});
  EXPECT_NE(changed, first);
  const auto image = DecodeSixel(changed);
  ASSERT_EQ(image.width, 640);
  int lit_in_middle_column = 0;
  for (int y = 4; y < image.height - 4; ++y) lit_in_middle_column += image.at(image.width / 2, y);
  EXPECT_GT(lit_in_middle_column, 0) << "the new line is not in the repainted picture";
  EXPECT_EQ(painter.Paint(FrameOnly(640, 480), {80, 25, 10, 20}), first);
}

// Whatever a terminal reports, the image a protocol draws stays within kMaxPictureSidePx each
// way and the cell it is drawn for is sane; the painter's bytes stay in proportion.
TEST(PicturePainterTest, AbsurdTerminalsGiveABoundedPicture) {
  constexpr int kHuge = 2147483647;
  const TerminalGeometry terminals[] = {
      {80, 25, 100000, 100000, 0, 0},   {80, 25, kHuge, kHuge, 0, 0},
      {80, 25, 1000, 1000, 0, 0},       {80, 25, -5, 7, 0, 0},
      {80, 25, 10, 20, kHuge, kHuge},   {1000, 1000, 256, 256, 0, 0},
      {1000, 1000, 1, 1, kHuge, kHuge}, {80, 25, 256, 1, 0, 0},
      {80, 25, 1, 256, 0, 0},
  };
  const pc::Framebuffer framebuffer = FrameOnly(640, 200);
  for (const GraphicsProtocol protocol :
       {GraphicsProtocol::kSixel, GraphicsProtocol::kKitty, GraphicsProtocol::kIterm}) {
    for (const TerminalGeometry& terminal : terminals) {
      const std::string label =
          std::to_string(static_cast<int>(protocol)) + ": " + std::to_string(terminal.columns) +
          "x" + std::to_string(terminal.rows) + " of " + std::to_string(terminal.cell_width_px) +
          "x" + std::to_string(terminal.cell_height_px) + " px";
      const PicturePlan plan = PlanPicture(terminal, protocol);
      EXPECT_TRUE(SaneCell(plan.cell.width_px, plan.cell.height_px)) << label;
      ASSERT_GT(plan.placement.rows, 0) << label;
      EXPECT_LE(std::int64_t{plan.placement.columns} * plan.cell.width_px, kMaxPictureSidePx)
          << label;
      EXPECT_LE(std::int64_t{plan.placement.rows} * plan.cell.height_px, kMaxPictureSidePx)
          << label;
      PicturePainter painter(protocol);
      const std::string bytes = painter.Paint(framebuffer, terminal);
      EXPECT_FALSE(bytes.empty()) << label;
      // Cells no image of the protocol fits in give the symbols picture.
      const bool lopsided = std::max(terminal.cell_width_px, terminal.cell_height_px) == 256 &&
                            std::min(terminal.cell_width_px, terminal.cell_height_px) == 1;
      EXPECT_EQ(plan.drawn_in, !lopsided ? protocol : GraphicsProtocol::kSymbols) << label;
      EXPECT_LT(bytes.size(), std::size_t{16} << 20) << label;
    }
  }
}

}  // namespace
}  // namespace picture
