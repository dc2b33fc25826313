#pragma once

#include <cstdint>
#include <vector>

#include "pc/framebuffer.h"
#include "pc/text_video.h"

namespace host {

// A picture of what the PC's monitor shows, one 0xRRGGBB value per pixel, row by row.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A text cell on the monitor: the 8 x 8 character ROM with each glyph row shown twice, as a
// VGA shows its 80 x 25 text in 640 x 400 pixels.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Blinking characters are shown for one half of the blink and hidden (their background only)
// for the other.
enum class BlinkPhase { kShown, kHidden };

// The text screen as the monitor shows it in `phase`, in the 16 colours of the attribute
// bytes, without the cursor.
ScreenImage DrawTextScreen(const pc::TextVideo& text, BlinkPhase phase);
bool HasBlinkingCharacters(const pc::TextVideo& text);

// The hardware cursor: the scan lines its shape names, in the foreground colour of the cell
// under it. Not visible when switched off or off the screen.
struct CursorBox {
  bool visible = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint32_t colour = 0;
};
CursorBox TextCursor(const pc::TextVideo& text);

// The graphics framebuffer, pixel for pixel, through its palette.
ScreenImage DrawGraphicsScreen(const pc::Framebuffer& framebuffer);

}  // namespace host
