/*
 * Checks how a key code, the shape of the top menu, the menu below it and a set of exit keys
 * together decide one menu action. Two helpers build the context, a table pairs contexts with
 * expected actions, and one loop puts each row to ActionForKey with the same exit set. That set
 * grows only after the loop, so the last check differs from its table row in nothing but the key's
 * membership.
 */
#include "menu/menu_keys.h"

#include <gtest/gtest.h>

namespace menu_test {
namespace {

using menu::MenuAction;
using menu::Orientation;
namespace key = menu::key;

constexpr Orientation kV = Orientation::kVertical;
constexpr Orientation kH = Orientation::kHorizontal;

// A top menu alone on the stack, or above a menu of the given orientation.
menu::KeyContext Alone(Orientation top, bool has_submenu = false) {
  // The false says that no menu lies below, so the last value is only a filler.
  return {top, has_submenu, false, kV};
}
menu::KeyContext Above(Orientation below, Orientation top, bool has_submenu = false) {
  // The parameters follow the stack from bottom to top, but the context takes the top menu first,
  // so the two orientations change places here.
  return {top, has_submenu, true, below};
}

TEST(MenuKeysTest, EachKeyHasTheActionOfItsMenusShape) {
  // The set overlaps keys that have other meanings, to pin which one wins. Enter still chooses and
  // Up still moves, and Up is even ignored in a horizontal menu above a horizontal one rather than
  // ending the menu. Against a hot letter the exit key wins, but only in the same case: 'q' exits
  // while 'Q' stays a letter.
  menu::KeySet exit_keys;
  exit_keys.set('q');
  exit_keys.set(key::kEnter);
  exit_keys.set(key::kUp);
  struct Case {
    const char* label;
    std::uint8_t key_code;
    menu::KeyContext context;
    MenuAction expected;
  } const cases[] = {
      {"Up in a vertical menu", key::kUp, Alone(kV), MenuAction::kPreviousItem},
      {"Down in a vertical menu", key::kDown, Alone(kV), MenuAction::kNextItem},
      {"Left in a vertical pull-down of a bar", key::kLeft, Above(kH, kV, true),
       MenuAction::kBackAndPrevious},
      {"Right in a vertical pull-down of a bar", key::kRight, Above(kH, kV),
       MenuAction::kBackAndNext},
      {"Right in a vertical menu on an item with a submenu", key::kRight, Alone(kV, true),
       MenuAction::kChoose},
      {"Left in a vertical top menu without submenus", key::kLeft, Alone(kV), MenuAction::kIgnore},
      {"Right in a vertical submenu of a vertical menu", key::kRight, Above(kV, kV),
       MenuAction::kIgnore},
      {"Left in a horizontal menu", key::kLeft, Alone(kH), MenuAction::kPreviousItem},
      {"Right in a horizontal menu", key::kRight, Above(kV, kH), MenuAction::kNextItem},
      {"Down on a bar item with a pull-down", key::kDown, Alone(kH, true), MenuAction::kChoose},
      {"Up in a horizontal menu above a vertical one", key::kUp, Above(kV, kH),
       MenuAction::kBackAndPrevious},
      {"Down in a horizontal menu above a vertical one", key::kDown, Above(kV, kH),
       MenuAction::kBackAndNext},
      {"Down in a bar item without a pull-down", key::kDown, Alone(kH), MenuAction::kIgnore},
      {"Up in a horizontal menu above a horizontal one", key::kUp, Above(kH, kH),
       MenuAction::kIgnore},
      {"Home", key::kHome, Alone(kH), MenuAction::kFirstItem},
      {"End", key::kEnd, Alone(kV), MenuAction::kLastItem},
      {"Enter, though an exit key", key::kEnter, Alone(kV), MenuAction::kChoose},
      {"Escape", key::kEscape, Alone(kV), MenuAction::kBack},
      {"an exit key that is also a letter", 'q', Alone(kV), MenuAction::kExitKey},
      {"a letter", 'Q', Alone(kV), MenuAction::kHotLetter},
      {"a blank", ' ', Alone(kV), MenuAction::kHotLetter},
      {"F1 when it is no exit key", key::kF1, Alone(kV), MenuAction::kIgnore},
      {"a control character", 0x01, Alone(kV), MenuAction::kIgnore},
      {"PgDn", 0xD1, Alone(kV), MenuAction::kIgnore},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu::ActionForKey(c.key_code, c.context, exit_keys), c.expected) << c.label;
  }
  // F1 was ignored in the table with this same context.
  exit_keys.set(key::kF1);
  EXPECT_EQ(menu::ActionForKey(key::kF1, Alone(kV), exit_keys), MenuAction::kExitKey);
}

}  // namespace
}  // namespace menu_test
