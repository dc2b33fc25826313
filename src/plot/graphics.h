#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace plot {

// Adapter codes, in the graphics library's numbering.
namespace adapter {
constexpr int kDetect = 0;
constexpr int kCga = 1;
constexpr int kMcga = 2;
constexpr int kEga = 3;
constexpr int kEga64 = 4;
constexpr int kEgaMono = 5;
constexpr int kIbm8514 = 6;
constexpr int kHercMono = 7;
constexpr int kAtt400 = 8;
constexpr int kVga = 9;
constexpr int kPc3270 = 10;
}  // namespace adapter

// Graphics results.
namespace grerror {
constexpr int kOk = 0;
constexpr int kNoInitGraph = -1;
constexpr int kNotDetected = -2;
constexpr int kFileNotFound = -3;
constexpr int kInvalidDriver = -4;
constexpr int kNoLoadMem = -5;
constexpr int kInvalidMode = -10;
constexpr int kError = -11;
constexpr int kIoError = -12;
constexpr int kInvalidFont = -13;
constexpr int kInvalidFontNum = -14;
constexpr int kInvalidVersion = -18;
}  // namespace grerror

struct ViewPortSettings {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool clip = false;
};

// Our own small graphics library on the emulated PC's framebuffer: drivers for the display
// modes of the supported adapters, an 8x8 bitmap font, viewports with clipping, lines,
// rectangles, text and get pixel.
class Graphics {
 public:
  explicit Graphics(pc::Machine& machine);

  // Viewport and pixel read-back, as the printer dumps use them.
  ViewPortSettings GetViewSettings() const;
  // Colour of the screen pixel at (x, y) relative to the current viewport; 0 off the screen.
  int GetPixel(int x, int y) const;
  // Back to the text mode in use before graphics started; nothing when graphics is closed.
  void RestoreCrtMode();
  void CloseGraph();

  // The rest of the library's operations are declared in the full header.
};

}  // namespace plot
