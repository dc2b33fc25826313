#pragma once

#include <algorithm>
#include <cstdint>

#include "menu/menu_system.h"
#include "screen/screen_state.h"

namespace menu {

// Keeps a window on the screen: its right edge at most the last column, its bottom at most
// the last row.
inline void ClipToScreen(const screen::ScreenState& state, Menu& menu) {
  menu.x2 = static_cast<std::uint8_t>(std::min<int>(menu.x2, state.columns));
  menu.y2 = static_cast<std::uint8_t>(std::min<int>(menu.y2, state.last_row + 1));
}

}  // namespace menu
