/*
 * Builds a menu tree from a sequence of calls: NewMenuSystem starts one, AddMenu hangs a menu from
 * the current item of the menu on top, AddItem adds to the top menu and EndMenu goes back to the
 * one below. The stack of open menus decides where the next call lands, and
 * unit.under_construction which system it belongs to. Records and texts are charged to unit.heap
 * before they are made, and once unit.error is set the building calls do nothing.
 */
#include <algorithm>

#include "menu/menu_geometry.h"
#include "menu/menu_system.h"
#include "menu/open_menu_stack.h"

namespace menu {

namespace {

// Takes a record's bytes; sets the error flag when they do not fit.
bool TakeRecord(MenuUnit& unit, std::size_t bytes) {
  if (unit.heap.Take(bytes)) return true;
  unit.error = true;
  return false;
}

// Goes down through the submenus too, so a menu deep in the tree also returns to its first item,
// or to null when it has none.
void ResetMenu(Menu& menu) {
  menu.current_item = menu.first_item;
  for (MenuItem* item = menu.first_item; item != nullptr; item = item->next) {
    if (item->submenu != nullptr) ResetMenu(*item->submenu);
  }
}

}  // namespace

// Text beyond kMaxTextLength is cut. One byte more than the kept length is charged, so an empty
// text still costs a byte. Null means it did not fit; setting unit.error is left to the caller.
HeapText NewText(MenuUnit& unit, std::string_view text) {
  const std::string_view kept = text.substr(0, std::min(text.size(), kMaxTextLength));
  if (!unit.heap.Take(kept.size() + 1)) return nullptr;
  return &unit.texts.emplace_back(kept);
}

MenuSystem* NewMenuSystem(MenuUnit& unit, const KeySet& exit_keys, ItemTextFilter filter) {
  if (unit.error) return nullptr;
  if (!TakeRecord(unit, kMenuSystemBytes)) return nullptr;
  MenuSystem& system = unit.systems.emplace_back();
  system.exit_keys = exit_keys;
  system.item_text_filter = std::move(filter);
  unit.under_construction = &system;
  return &system;
}

void AddMenu(MenuUnit& unit, std::uint8_t x1, std::uint8_t y1, std::uint8_t help_row,
             Orientation orientation, const FrameSet& frame, const ColourSet& colours,
             std::string_view title) {
  if (unit.error || unit.under_construction == nullptr) return;
  MenuSystem& system = *unit.under_construction;
  if (!TakeRecord(unit, kMenuBytes)) return;
  Menu& menu = unit.menus.emplace_back();
  if (!title.empty()) {
    menu.title = NewText(unit, title);
    if (menu.title == nullptr) {
      unit.error = true;
      return;
    }
  }
  menu.orientation = orientation;
  menu.frame = frame;
  menu.frameless = frame == kFrameless;
  menu.x1 = x1;
  menu.y1 = y1;
  menu.help_row = help_row;
  const screen::DirectScreen& direct = unit.direct_screen;
  menu.colours =
      direct.colour_mapping
          ? ColourSet{direct.MapColour(colours.frame),      direct.MapColour(colours.title),
                      direct.MapColour(colours.item),       direct.MapColour(colours.selected),
                      direct.MapColour(colours.hot_letter), direct.MapColour(colours.help)}
          : colours;

  // A framed vertical menu starts as its top and bottom frame rows; every item adds a row.
  const int fw = menu.frame_width();
  // These are the bounds without items. With fw = 1 and y1 = 5 a vertical menu ends at row 6; with
  // fw = 0 it ends at row 4, above its own first row, until an item is added.
  menu.x2 = static_cast<std::uint8_t>(x1 + 3 * fw);
  menu.y2 = static_cast<std::uint8_t>(orientation == Orientation::kVertical ? y1 - 1 + 2 * fw
                                                                            : y1 + 2 * fw);
  ClipToScreen(unit.text_screen.state(), menu);

  // The parent's current item is the one added last, so the submenu hangs from that. This has to
  // come before the push, after which the new menu is itself the current one.
  if (Menu* parent = system.current_menu(); parent != nullptr && parent->current_item != nullptr) {
    parent->current_item->submenu = &menu;
  }
  PushMenu(unit, system, menu);
  // The first menu pushed stays the root; later ones do not replace it.
  if (!unit.error && system.root_menu == nullptr) system.root_menu = &menu;
}

void AddItem(MenuUnit& unit, std::string_view text, std::uint8_t position,
             std::uint8_t hot_letter_position, std::int32_t code, std::string_view help) {
  if (unit.error || unit.under_construction == nullptr) return;
  Menu* menu = unit.under_construction->current_menu();
  if (menu == nullptr) return;
  const HeapText item_text = NewText(unit, text);
  if (item_text == nullptr) {
    unit.error = true;
    return;
  }
  const HeapText item_help = NewText(unit, help);
  if (item_help == nullptr) {
    unit.error = true;
    return;
  }
  if (!TakeRecord(unit, kMenuItemBytes)) return;
  MenuItem& item = unit.items.emplace_back();
  item.text = item_text;
  item.added = false;
  item.position = position;
  item.hot_letter_position = hot_letter_position;
  item.code = code;
  item.submenu = nullptr;
  item.help = item_help;

  // The item goes right after the current one; during construction that is the last one, so
  // items end up in call order.
  if (MenuItem* after = menu->current_item; after == nullptr) {
    menu->first_item = &item;
    menu->last_item = &item;
  } else {
    item.previous = after;
    item.next = after->next;
    if (after->next != nullptr) after->next->previous = &item;
    after->next = &item;
    if (menu->last_item == after) menu->last_item = &item;
  }
  menu->current_item = &item;

  const int fw = menu->frame_width();
  int right;
  if (menu->orientation == Orientation::kHorizontal) {
    // With x1 = 1, fw = 1, position 3 and five letters this gives 10: the text fills columns 4 to
    // 8, then come a blank and the frame.
    right = menu->x1 + fw + position + static_cast<int>(TextOf(menu->last_item->text).size());
  } else {
    menu->y2 = static_cast<std::uint8_t>(menu->y2 + 1);
    // Frame, blank, text, blank, frame.
    right = menu->x1 - 1 + 4 * fw + static_cast<int>(TextOf(item.text).size());
  }
  // The lower bound keeps a short item from narrowing the window, and 255 keeps the sum within a
  // byte.
  menu->x2 = static_cast<std::uint8_t>(std::clamp(right, int{menu->x2}, 255));
  ClipToScreen(unit.text_screen.state(), *menu);
  item.added = true;
}

void EndMenu(MenuUnit& unit) {
  if (unit.error || unit.under_construction == nullptr) return;
  // Without this call the items that follow would still go into the submenu.
  PopMenu(unit, *unit.under_construction);
}

void ResetSelection(MenuUnit& unit, MenuSystem* system) {
  if (unit.error || system == nullptr || system->root_menu == nullptr) return;
  ResetMenu(*system->root_menu);
}

}  // namespace menu
