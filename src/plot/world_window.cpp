/*
 * Turns world coordinates into device pixels through two numbered windows. Defining a window only
 * fills its slot in the table; selecting one sets the library's viewport and copies the corners
 * and scales into the shared mapping state, which MapX, MapY and FrameWindow read. A window
 * therefore needs its world defined before it is selected, and redefining it changes no mapping
 * until it is selected again.
 */
#include "plot/world_window.h"

#include <cmath>
#include <limits>

namespace plot {
namespace {

// Window numbers start at 1 and slots at 0, so window 2 lives in slot 1.
WorldWindow* Find(WorldWindows& table, int n) {
  if (n != kOuterWindow && n != kPlotWindow) return nullptr;
  return &table.windows[static_cast<std::size_t>(n - 1)];
}

// Truncation toward zero, held to the 16-bit range so that a far-off value cannot overflow.
std::int16_t TruncateToDevice(double value) {
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The limits are tested while the value is still a double: 40000.7 ends as 32767, -2.9 as -2.
  if (truncated <= std::numeric_limits<std::int16_t>::min()) {
    return std::numeric_limits<std::int16_t>::min();
  }
  if (truncated >= std::numeric_limits<std::int16_t>::max()) {
    return std::numeric_limits<std::int16_t>::max();
  }
  return static_cast<std::int16_t>(truncated);
}

}  // namespace

bool DefineViewport(WorldWindows& table, int n, std::int16_t left, std::int16_t top,
                    std::int16_t right, std::int16_t bottom) {
  WorldWindow* window = Find(table, n);
  if (window == nullptr) return false;
  window->viewport_left = left;
  window->viewport_top = top;
  window->viewport_right = right;
  window->viewport_bottom = bottom;
  return true;
}

bool DefineWorld(WorldWindows& table, int n, double left_x, double top_y, double right_x,
                 double bottom_y) {
  WorldWindow* window = Find(table, n);
  if (window == nullptr) return false;
  window->world_left_x = left_x;
  window->world_top_y = top_y;
  window->world_right_x = right_x;
  window->world_bottom_y = bottom_y;
  return true;
}

bool SelectWindow(WorldWindows& table, Graphics& graphics, int n) {
  const WorldWindow* window = Find(table, n);
  if (window == nullptr) return false;
  const double world_width = window->world_right_x - window->world_left_x;
  // Bottom minus top is negative for an upward y axis. With top 10, bottom 0 and a viewport 200
  // pixels high, y_scale is -20, so y = 7.5 maps to 50.
  const double world_height = window->world_bottom_y - window->world_top_y;
  // Keeps the divisions below from a zero divisor; a world that was never defined, all zeros, is
  // refused here too.
  if (world_width == 0 || world_height == 0) return false;

  // Done before the mapping is touched, so a refusal leaves the previous window's mapping whole.
  if (!graphics.SetViewPort(window->viewport_left, window->viewport_top, window->viewport_right,
                            window->viewport_bottom, true)) {
    return false;
  }

  MappingState& mapping = table.mapping;
  mapping.viewport_left = window->viewport_left;
  mapping.viewport_top = window->viewport_top;
  mapping.viewport_right = window->viewport_right;
  mapping.viewport_bottom = window->viewport_bottom;
  mapping.x_scale =
      static_cast<double>(window->viewport_right - window->viewport_left) / world_width;
  mapping.y_scale =
      static_cast<double>(window->viewport_bottom - window->viewport_top) / world_height;
  mapping.world_left_x = window->world_left_x;
  mapping.world_top_y = window->world_top_y;
  return true;
}

// The result counts from the viewport's left edge, not the screen's. An x outside the world is not
// refused: it gives a negative or too large coordinate, which the clipping viewport cuts off.
std::int16_t MapX(const WorldWindows& table, double x) {
  return TruncateToDevice((x - table.mapping.world_left_x) * table.mapping.x_scale);
}

std::int16_t MapY(const WorldWindows& table, double y) {
  return TruncateToDevice((y - table.mapping.world_top_y) * table.mapping.y_scale);
}

void FrameWindow(const WorldWindows& table, Graphics& graphics) {
  const MappingState& mapping = table.mapping;
  graphics.Rectangle(0, 0, mapping.viewport_right - mapping.viewport_left,
                     mapping.viewport_bottom - mapping.viewport_top);
}

}  // namespace plot
