/*
 * Keeps the heap's byte count in step with the open-menu stack.
 */
#include "menu/open_menu_stack.h"

namespace menu {

void PushMenu(MenuUnit& unit, MenuSystem& system, Menu& menu) {
  if (unit.error) return;
  // Charged before the push, so a failure leaves the stack unchanged.
  if (!unit.heap.Take(kStackNodeBytes)) {
    unit.error = true;
    return;
  }
  system.open_menus.push_back(&menu);
}

void PopMenu(MenuUnit& unit, MenuSystem& system) {
  if (system.open_menus.empty()) return;
  system.open_menus.pop_back();
  unit.heap.Give(kStackNodeBytes);
}

}  // namespace menu
