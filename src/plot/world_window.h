#pragma once

#include <array>
#include <cstdint>

#include "plot/graphics.h"

namespace plot {

// A rectangle in world coordinates paired with a screen viewport. The world's top y may be
// above its bottom y, which turns the y axis upward.
struct WorldWindow {
  double world_left_x = 0;
  double world_top_y = 0;
  double world_right_x = 0;
  double world_bottom_y = 0;
  std::int16_t viewport_left = 0;
  std::int16_t viewport_top = 0;
  std::int16_t viewport_right = 0;
  std::int16_t viewport_bottom = 0;
};

// The current window as selection copied it; mapping reads nothing else.
struct MappingState {
  double world_left_x = 0;
  double world_top_y = 0;
  double x_scale = 0;
  double y_scale = 0;
  std::int16_t viewport_left = 0;
  std::int16_t viewport_top = 0;
  std::int16_t viewport_right = 0;
  std::int16_t viewport_bottom = 0;
};

// The two numbered windows, 1 and 2, and the mapping state of the one selected last.
struct WorldWindows {
  std::array<WorldWindow, 2> windows{};
  MappingState mapping{};
};

constexpr int kOuterWindow = 1;
constexpr int kPlotWindow = 2;

// Window numbers other than 1 and 2 are refused: the operation returns false and changes
// nothing.
bool DefineViewport(WorldWindows& table, int n, std::int16_t left, std::int16_t top,
                    std::int16_t right, std::int16_t bottom);
bool DefineWorld(WorldWindows& table, int n, double left_x, double top_y, double right_x,
                 double bottom_y);
// Makes window n current and sets the library's viewport to it with clipping on. A window
// whose world has no width or no height has no scale: it is refused, as is a viewport the
// library refuses, and the current window stays as it was.
bool SelectWindow(WorldWindows& table, Graphics& graphics, int n);

// World to device coordinates in the current viewport, truncated toward zero.
std::int16_t MapX(const WorldWindows& table, double x);
std::int16_t MapY(const WorldWindows& table, double y);

// A rectangle along the outermost pixels of the current viewport.
void FrameWindow(const WorldWindows& table, Graphics& graphics);

}  // namespace plot
