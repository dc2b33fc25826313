#pragma once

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
};

// The screen as output finishing uses it: read back, then closed.
class GraphicsScreen : public ScreenReader {
 public:
  virtual void CloseGraph() = 0;
};

}  // namespace hardcopy
