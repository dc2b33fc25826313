#include "menu/menu_keys.h"

namespace menu {

namespace {

bool BelowIs(const KeyContext& context, Orientation orientation) {
  return context.has_menu_below && context.below_orientation == orientation;
}

// Up and Down in a horizontal bar open the current item's pull-down; in a horizontal menu
// pulled down from a vertical one they step to the vertical menu's neighbouring item.
MenuAction AcrossHorizontal(const KeyContext& context, MenuAction back_and_move) {
  if (context.has_submenu) return MenuAction::kChoose;
  if (BelowIs(context, Orientation::kVertical)) return back_and_move;
  return MenuAction::kIgnore;
}

// Left and Right in a vertical pull-down step to the bar's neighbouring pull-down.
MenuAction AcrossVertical(const KeyContext& context, MenuAction back_and_move) {
  if (BelowIs(context, Orientation::kHorizontal)) return back_and_move;
  if (context.has_submenu) return MenuAction::kChoose;
  return MenuAction::kIgnore;
}

}  // namespace

MenuAction ActionForKey(std::uint8_t key_code, const KeyContext& context, const KeySet& exit_keys) {
  const bool vertical = context.orientation == Orientation::kVertical;
  switch (key_code) {
    case key::kUp:
      return vertical ? MenuAction::kPreviousItem
                      : AcrossHorizontal(context, MenuAction::kBackAndPrevious);
    case key::kDown:
      return vertical ? MenuAction::kNextItem : AcrossHorizontal(context, MenuAction::kBackAndNext);
    case key::kLeft:
      return vertical ? AcrossVertical(context, MenuAction::kBackAndPrevious)
                      : MenuAction::kPreviousItem;
    case key::kRight:
      return vertical ? AcrossVertical(context, MenuAction::kBackAndNext) : MenuAction::kNextItem;
    case key::kHome:
      return MenuAction::kFirstItem;
    case key::kEnd:
      return MenuAction::kLastItem;
    case key::kEnter:
      return MenuAction::kChoose;
    case key::kEscape:
      return MenuAction::kBack;
    default:
      break;
  }
  if (exit_keys.test(key_code)) return MenuAction::kExitKey;
  if (key_code >= 0x20 && key_code <= 0x7F) return MenuAction::kHotLetter;
  return MenuAction::kIgnore;
}

}  // namespace menu
