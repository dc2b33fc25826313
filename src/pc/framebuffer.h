#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/graphics_hints.h"

namespace pc {

// The graphics framebuffer of the display adapter: one colour number per pixel, row by row,
// and the palette that turns colour numbers into light. It is what the monitor shows while
// `active` is set; in text modes the text video memory is shown instead. Beside the pixels
// the driver keeps hints of the texts and marks on the screen, cleared with it.
struct Framebuffer {
  bool active = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  // 0xRRGGBB for each colour number.
  std::array<std::uint32_t, 16> palette{};
  GraphicsHints hints;

  void Reset(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    hints.Clear();
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t at(int x, int y) const { return pixels[Index(x, y)]; }
  void set(int x, int y, std::uint8_t colour) { pixels[Index(x, y)] = colour; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

// The display hardware the machine is fitted with, in the graphics library's numbering:
// adapter code 1 CGA ... 9 VGA, 10 IBM 3270 PC, or -2 when there is no graphics adapter; the
// mode code is the one detection reports for it.
struct DisplayHardware {
  int adapter_code = 9;
  int mode_code = 2;
};

}  // namespace pc
