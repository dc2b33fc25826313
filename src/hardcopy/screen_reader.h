#pragma once

#include <cstdint>

namespace hardcopy {

// Corners of the current viewport in screen pixels, both ends included.
struct Viewport {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The graphics screen as the dumps read it back.
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  virtual Viewport GetViewport() const = 0;
  // Colour of the pixel at (x, y) relative to the viewport's top-left corner; 0 off the screen.
  virtual int GetPixel(int x, int y) const = 0;
  // Row y as `byte_count` bytes of 8 pixels from column 0, the leftmost pixel in the most
  // significant bit, a bit set for ink (not colour 0): the same as 8 GetPixel calls a byte, in
  // one go, which is what keeps a dump quick.
  virtual void ReadInkBits(int y, int byte_count, std::uint8_t* bits) const {
    for (int i = 0; i < byte_count; ++i) {
      std::uint8_t byte = 0;
      for (int j = 0; j < 8; ++j) {
        if (GetPixel(8 * i + j, y) != 0) byte |= static_cast<std::uint8_t>(0x80 >> j);
      }
      bits[i] = byte;
    }
  }
};

// The screen as output finishing uses it: read back, then closed.
class GraphicsScreen : public ScreenReader {
 public:
  virtual void CloseGraph() = 0;
};

}  // namespace hardcopy
