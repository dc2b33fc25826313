#pragma once

#include <cstdint>

#include "menu/menu_system.h"

namespace menu {

enum class SelectionReset { kKeep, kReset };

// Shows the system (or, when it is still on the screen, only redraws its highlight) and lets
// the user choose. Answers the chosen item's code, with the last key read in `last_key` (0Dh
// after a hot letter). Answers 0 without drawing or reading keys once the unit has failed, and
// 0 with last key 0 when a screen save fails while a menu opens.
std::int32_t RunMenu(MenuUnit& unit, MenuSystem* system, std::uint8_t& last_key);
// Closes every open menu, innermost first, putting back the screen under it; with kReset the
// first items are highlighted again. Does nothing for a nil system.
void CloseMenus(MenuUnit& unit, MenuSystem* system, SelectionReset reset);

// Saves what the window and the help row cover, then draws the window, its title and items.
void OpenMenu(MenuUnit& unit, Menu& menu);
// Draws one item: selected (and its help line) when it is the menu's current item.
void DrawItem(MenuUnit& unit, const Menu& menu, const MenuItem& item);

}  // namespace menu
