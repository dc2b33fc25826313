#pragma once

#include "menu/menu_system.h"

namespace menu {

// Puts `menu` on top of the system's open-menu stack. Does nothing once the unit has failed;
// sets the error flag when the node does not fit on the heap.
void PushMenu(MenuUnit& unit, MenuSystem& system, Menu& menu);
// Takes the top node off the stack and gives its bytes back; nothing on an empty stack.
void PopMenu(MenuUnit& unit, MenuSystem& system);

}  // namespace menu
