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
  // Whether each of the `count` pixels from column 0 of row y is ink (not colour 0): the same
  // as `count` GetPixel calls, in one go, which is what keeps a dump quick.
  virtual void ReadInkRow(int y, int count, std::uint8_t* ink) const {
    for (int x = 0; x < count; ++x) ink[x] = GetPixel(x, y) != 0;
  }
};

// The screen as output finishing uses it: read back, then closed.
class GraphicsScreen : public ScreenReader {
 public:
  virtual void CloseGraph() = 0;
};

}  // namespace hardcopy
