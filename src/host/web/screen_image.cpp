/*
 * Turns the emulated PC's video state into pixel buffers: text cells go through the glyph table
 * and the attribute colours, graphics pixels through the framebuffer's palette. The cursor is
 * worked out apart from the image, as a box in the same pixel coordinates, so it can be laid over
 * either blink phase. No state is kept between calls.
 */
#include "host/web/screen_image.h"

#include <algorithm>
#include <array>

#include "pc/bitmap_font.h"
#include "pc/text_attribute.h"
#include "picture/colours.h"

namespace host {
namespace {

std::uint32_t TextColour(int colour) {
  return picture::kCgaColours[static_cast<std::size_t>(colour)];
}

// The character ROM's cells are 8 scan lines high; the monitor's text cells twice that.
constexpr int kRomLinesPerCell = 8;
constexpr int kLinesPerRomLine = kCellHeight / kRomLinesPerCell;

void DrawCell(ScreenImage& image, int row, int column, const pc::Cell& cell, BlinkPhase phase) {
  const std::uint32_t foreground = TextColour(pc::attribute::ForegroundOf(cell.attribute));
  const std::uint32_t background = TextColour(pc::attribute::BackgroundOf(cell.attribute));
  const bool hidden = phase == BlinkPhase::kHidden && pc::attribute::Blinks(cell.attribute);
  const pc::GlyphBits& glyph = pc::GlyphFor(cell.character);
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line / kLinesPerRomLine)];
    const int y = row * kCellHeight + line;
    std::uint32_t* out =
        &image.pixels[static_cast<std::size_t>(y * image.width + column * kCellWidth)];
    for (int x = 0; x < kCellWidth; ++x) {
      // Bit 7 is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool ink = !hidden && (bits & (0x80 >> x)) != 0;
      out[x] = ink ? foreground : background;
    }
  }
}

}  // namespace

ScreenImage DrawTextScreen(const pc::TextVideo& text, BlinkPhase phase) {
  ScreenImage image;
  image.width = pc::TextVideo::kColumns * kCellWidth;
  image.height = pc::TextVideo::kRows * kCellHeight;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      DrawCell(image, row, column, text.at(row, column), phase);
    }
  }
  return image;
}

bool HasBlinkingCharacters(const pc::TextVideo& text) {
  for (const pc::Cell& cell : text.cells()) {
    if (pc::attribute::Blinks(cell.attribute)) return true;
  }
  return false;
}

CursorBox TextCursor(const pc::TextVideo& text) {
  CursorBox box;
  const int row = text.cursor_row();
  const int column = text.cursor_column();
  const pc::CursorShape shape = text.cursor_shape();
  // The position is tested here because text.at below reads the cell under the cursor.
  if (!shape.visible() || row < 0 || row >= pc::TextVideo::kRows || column < 0 ||
      column >= pc::TextVideo::kColumns) {
    return box;
  }
  // A shape whose end line is above its start shows nothing here (on some adapters it wraps).
  const int start = shape.start & 0x1F;
  // The end is held to ROM row 7. A shape of 6 to 7 then gives a box 12 lines down the cell and 4
  // high, its bottom four lines; a start beyond 7 always exceeds the end and shows nothing.
  const int end = std::min(static_cast<int>(shape.end & 0x1F), kRomLinesPerCell - 1);
  if (start > end) return box;
  box.visible = true;
  box.x = column * kCellWidth;
  box.y = row * kCellHeight + start * kLinesPerRomLine;
  box.width = kCellWidth;
  box.height = (end - start + 1) * kLinesPerRomLine;
  box.colour = TextColour(pc::attribute::ForegroundOf(text.at(row, column).attribute));
  return box;
}

ScreenImage DrawGraphicsScreen(const pc::Framebuffer& framebuffer) {
  ScreenImage image;
  image.width = framebuffer.width;
  image.height = framebuffer.height;
  image.pixels.reserve(framebuffer.pixels.size());
  for (const std::uint8_t colour : framebuffer.pixels) {
    // The mask limits the index to the first 16 palette entries, whatever the pixel byte holds.
    image.pixels.push_back(framebuffer.palette[colour & 0x0F]);
  }
  return image;
}

}  // namespace host
