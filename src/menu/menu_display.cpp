/*
 * Draws menus as text windows and runs the key loop that selects from them. RunMenu opens the root
 * menu, or goes on with the top one if the menus are still displayed, and Selection then turns key
 * codes into actions until one ends the run with an item's code. Open menus lie on a stack and
 * each holds the screen region it covered, so they are closed from the top down. RunMenu leaves
 * the windows on the screen; CloseMenus takes them off. A region that cannot be saved sets
 * unit.error, which stops the loop.
 */
#include "menu/menu_display.h"

#include <algorithm>
#include <string>

#include "menu/menu_geometry.h"
#include "menu/menu_keys.h"
#include "menu/open_menu_stack.h"

namespace menu {

namespace {

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(0, count)), ' ');
}

// Only ASCII a to z is changed, so any other code, an accented letter included, matches only
// itself as a hot letter.
std::uint8_t UpperCase(std::uint8_t character) {
  return character >= 'a' && character <= 'z' ? static_cast<std::uint8_t>(character - 'a' + 'A')
                                              : character;
}

// Puts back what the window and its help row covered and gives their buffers back.
void CloseWindow(MenuUnit& unit, Menu& menu) {
  const int columns = unit.text_screen.state().columns;
  // A region that was not saved is skipped, so a menu whose opening failed half-way can be closed
  // as well.
  if (menu.saved_screen) {
    unit.direct_screen.RestoreRegion(menu.x1, menu.y1, menu.x2, menu.y2, true, menu.saved_screen);
  }
  if (menu.saved_help_line) {
    unit.direct_screen.RestoreRegion(1, menu.help_row, columns, menu.help_row, true,
                                     menu.saved_help_line);
  }
}

// Moves the highlight; only the two items concerned are drawn again.
void MakeCurrent(MenuUnit& unit, Menu& menu, MenuItem& item) {
  MenuItem* former = menu.current_item;
  // Switched before any drawing, because DrawItem compares against current_item to choose the
  // colours; the other way round, the former item would be drawn highlighted again.
  menu.current_item = &item;
  if (former != nullptr && former != &item) DrawItem(unit, menu, *former);
  DrawItem(unit, menu, item);
}

MenuItem& PreviousWrapping(const Menu& menu, MenuItem& item) {
  // With a single item, last_item is the item itself, so the move stays where it is.
  return item.previous != nullptr ? *item.previous : *menu.last_item;
}
MenuItem& NextWrapping(const Menu& menu, MenuItem& item) {
  return item.next != nullptr ? *item.next : *menu.first_item;
}

// One RunMenu: reads key codes and carries out their actions until one ends the selection.
class Selection {
 public:
  Selection(MenuUnit& unit, MenuSystem& system, std::uint8_t& last_key)
      : unit_(unit), system_(system), last_key_(last_key) {}

  // Answers the code given to End, or 0 when an error is set or no menu is open. The error test
  // comes before each read, so a submenu that failed to open stops the run without waiting for
  // another key.
  std::int32_t Run() {
    while (!done_) {
      if (unit_.error) {
        last_key_ = 0;
        return 0;
      }
      if (system_.current_menu() == nullptr) return 0;
      last_key_ = ReadKeyCode();
      Handle(last_key_);
    }
    return code_;
  }

 private:
  // An extended key arrives as 0 and then its scan code, which gets bit 7.
  std::uint8_t ReadKeyCode() {
    const std::uint8_t character = unit_.text_screen.GetKey();
    if (character != 0) return character;
    // Scan code 72, the Up arrow, becomes 200.
    return key::Extended(unit_.text_screen.GetKey());
  }

  Menu& Top() { return *system_.current_menu(); }

  KeyContext ContextOfTop() {
    const Menu& top = Top();
    KeyContext context;
    context.orientation = top.orientation;
    context.has_submenu = top.current_item != nullptr && top.current_item->submenu != nullptr;
    const std::size_t depth = system_.open_menus.size();
    // With two menus open, depth - 2 is index 0, the menu just under the top one.
    context.has_menu_below = depth >= 2;
    if (context.has_menu_below)
      context.below_orientation = system_.open_menus[depth - 2]->orientation;
    return context;
  }

  void Handle(std::uint8_t key_code) {
    Menu& top = Top();
    switch (ActionForKey(key_code, ContextOfTop(), system_.exit_keys)) {
      case MenuAction::kPreviousItem:
        // An empty menu has no current item, and so no neighbour to move to.
        if (top.current_item) MakeCurrent(unit_, top, PreviousWrapping(top, *top.current_item));
        break;
      case MenuAction::kNextItem:
        if (top.current_item) MakeCurrent(unit_, top, NextWrapping(top, *top.current_item));
        break;
      case MenuAction::kFirstItem:
        if (top.current_item) MakeCurrent(unit_, top, *top.first_item);
        break;
      case MenuAction::kLastItem:
        if (top.current_item) MakeCurrent(unit_, top, *top.last_item);
        break;
      case MenuAction::kChoose:
        Choose();
        break;
      case MenuAction::kBack:
        Back();
        break;
      case MenuAction::kBackAndPrevious:
        BackAndMove(&PreviousWrapping);
        break;
      case MenuAction::kBackAndNext:
        BackAndMove(&NextWrapping);
        break;
      case MenuAction::kExitKey:
        // An exit key ends the run even on an item with a submenu, where Choose would open it;
        // last_key_ tells the caller which key it was.
        End(CodeOfCurrent(top));
        break;
      case MenuAction::kHotLetter:
        HotLetter(key_code);
        break;
      case MenuAction::kIgnore:
        break;
    }
  }

  static std::int32_t CodeOfCurrent(const Menu& menu) {
    return menu.current_item != nullptr ? menu.current_item->code : 0;
  }

  void End(std::int32_t code) {
    code_ = code;
    done_ = true;
  }

  void OpenSubmenu(Menu& submenu) {
    // Pushed before it is opened, as in RunMenu; if the push fails, nothing is drawn.
    PushMenu(unit_, system_, submenu);
    if (!unit_.error) OpenMenu(unit_, submenu);
  }

  void Choose() {
    MenuItem* item = Top().current_item;
    if (item == nullptr) return;
    if (item->submenu != nullptr) {
      OpenSubmenu(*item->submenu);
    } else {
      End(item->code);
    }
  }

  void Back() {
    // With only one menu open there is nothing to go back to, so the run ends with the current
    // item's code and the window stays displayed.
    if (system_.open_menus.size() == 1) {
      End(CodeOfCurrent(Top()));
      return;
    }
    // The window is closed while its menu is still on the stack, since after the pop Top() is the
    // menu below.
    CloseWindow(unit_, Top());
    PopMenu(unit_, system_);
    // Drawing the item selected again also puts back the menu's help line.
    const Menu& now = Top();
    if (now.current_item != nullptr) DrawItem(unit_, now, *now.current_item);
  }

  // From a pull-down to the neighbouring item of the menu it hangs from, opening that item's
  // own pull-down.
  void BackAndMove(MenuItem& (*neighbour)(const Menu&, MenuItem&)) {
    // Needs at least two open menus, because Top() is dereferenced again after the pop.
    CloseWindow(unit_, Top());
    PopMenu(unit_, system_);
    Menu& now = Top();
    if (now.current_item == nullptr) return;
    MenuItem& target = neighbour(now, *now.current_item);
    // In a menu of one item the target is the item already current; MakeCurrent still draws it,
    // which puts back the help line.
    MakeCurrent(unit_, now, target);
    if (target.submenu != nullptr) OpenSubmenu(*target.submenu);
  }

  // The first matching item in list order is chosen at once, and its submenu opened if it has one.
  // last_key_ then reads as Enter, as if the item had been highlighted and confirmed. Without a
  // match the highlight stays and the loop reads on.
  void HotLetter(std::uint8_t key_code) {
    Menu& top = Top();
    const std::uint8_t wanted = UpperCase(key_code);
    for (MenuItem* item = top.first_item; item != nullptr; item = item->next) {
      const std::string_view text = TextOf(item->text);
      const std::size_t position = item->hot_letter_position;
      // Positions count from 1 and 0 means no hot letter; one beyond the text is passed over
      // before it is used as an index.
      if (position == 0 || position > text.size()) continue;
      if (UpperCase(static_cast<std::uint8_t>(text[position - 1])) != wanted) continue;
      MakeCurrent(unit_, top, *item);
      last_key_ = key::kEnter;
      Choose();
      return;
    }
  }

  MenuUnit& unit_;
  MenuSystem& system_;
  std::uint8_t& last_key_;
  bool done_ = false;
  std::int32_t code_ = 0;
};

}  // namespace

void OpenMenu(MenuUnit& unit, Menu& menu) {
  screen::DirectScreen& direct = unit.direct_screen;
  const int columns = unit.text_screen.state().columns;
  ClipToScreen(unit.text_screen.state(), menu);
  // Saved before the first write, or the menu's own blanks would be what CloseWindow puts back.
  if (!direct.SaveRegion(menu.x1, menu.y1, menu.x2, menu.y2, true, menu.saved_screen)) {
    unit.error = true;
    return;
  }
  const std::string row_blanks = Blanks(menu.x2 - menu.x1 + 1);
  for (int row = menu.y1; row <= menu.y2; ++row) {
    direct.WriteAt(row_blanks, row, menu.x1, menu.colours.item);
  }
  // Row 0 stands for no help line. Otherwise the full screen width is saved, because DrawItem
  // writes help texts padded to that width.
  if (menu.help_row != 0) {
    if (!direct.SaveRegion(1, menu.help_row, columns, menu.help_row, true, menu.saved_help_line)) {
      unit.error = true;
      return;
    }
    direct.WriteAt(Blanks(columns), menu.help_row, 1, menu.colours.help);
  }
  if (!menu.frameless) {
    direct.SetFrameChars(menu.frame);
    direct.DrawBox(menu.x1, menu.y1, menu.x2, menu.y2, menu.colours.frame, menu.colours.frame, "");
    // The title is centred over the whole window width, corners included.
    const std::string_view title = TextOf(menu.title);
    const int width = menu.x2 - menu.x1 + 1;
    const int length = static_cast<int>(title.size());
    if (length > 0 && length <= width) {
      // A title of 6 in a window 11 wide starts (11 - 6) / 2 = 2 columns in, the odd blank falling
      // on the right.
      direct.WriteAt(title, menu.y1, menu.x1 + (width - length) / 2, menu.colours.title);
    } else if (length > width) {
      direct.WriteAt(title.substr(0, static_cast<std::size_t>(std::max(0, width))), menu.y1,
                     menu.x1, menu.colours.title);
    }
  }
  for (const MenuItem* item = menu.first_item; item != nullptr; item = item->next) {
    DrawItem(unit, menu, *item);
  }
}

void DrawItem(MenuUnit& unit, const Menu& menu, const MenuItem& item) {
  const screen::ScreenState& state = unit.text_screen.state();
  const int fw = menu.frame_width();
  const std::string_view text = TextOf(item.text);
  std::string shown;
  int hot;
  int row;
  int column;
  if (menu.orientation == Orientation::kVertical) {
    const int width = menu.x2 - menu.x1 + 1;
    // Padding to the inner width makes the highlight a full bar and not just as long as the text.
    shown = menu.frameless ? PadWithSpaces(text, static_cast<std::size_t>(std::max(0, width)))
                           : PadWithSpaces(" " + std::string(text),
                                           static_cast<std::size_t>(std::max(0, width - 2)));
    // Allows for the blank put before a framed item: hot letter 1 of "Open" is character 2 of "
    // Open".
    hot = item.hot_letter_position + fw;
    // The position is not adjusted for the frame: 1 is the row just below y1, framed or not.
    row = menu.y1 + item.position;
    column = menu.x1 + fw;
  } else {
    shown = std::string(text);
    hot = item.hot_letter_position;
    row = menu.y1 + fw;
    column = menu.x1 + item.position;
  }
  // last_row counts from 0 and row from 1: with last_row 24, row 25 is drawn and row 26 is not.
  if (row > state.last_row + 1) return;
  // The filter gets the padded text, and runs before the cut below so that a longer result still
  // ends at the screen's edge.
  if (unit.filter_in_use != nullptr && *unit.filter_in_use) {
    shown = (*unit.filter_in_use)(shown, item.code);
  }
  // With 80 columns, an item starting at column 75 has room for 6 characters, 75 to 80.
  const int room = state.columns + 1 - column;
  if (static_cast<int>(shown.size()) > room)
    shown.resize(static_cast<std::size_t>(std::max(0, room)));

  screen::DirectScreen& direct = unit.direct_screen;
  const ColourSet& colours = menu.colours;
  if (&item == menu.current_item) {
    direct.WriteAt(shown, row, column, colours.selected);
    unit.text_screen.MoveCursorAbs(column, row);
    // Padded to the whole row, so nothing of a longer help text shown before is left behind.
    if (menu.help_row != 0) {
      direct.WriteAt(PadWithSpaces(TextOf(item.help), state.columns), menu.help_row, 1,
                     colours.help);
    }
    return;
  }
  if (item.hot_letter_position == 0) {
    direct.WriteAt(shown, row, column, colours.item);
    return;
  }
  const std::string_view all(shown);
  // Three writes colour the letter: for " Open" with hot = 2 they are " ", "O" and "pen". If the
  // letter was cut off or lies past the end, only the first write is made.
  const auto index = static_cast<std::size_t>(hot - 1);
  direct.WriteAt(all.substr(0, index), row, column, colours.item);
  if (index < all.size()) {
    direct.WriteAt(all.substr(index, 1), row, column + hot - 1, colours.hot_letter);
    direct.WriteAt(all.substr(index + 1), row, column + hot, colours.item);
  }
}

std::int32_t RunMenu(MenuUnit& unit, MenuSystem* system, std::uint8_t& last_key) {
  if (unit.error || system == nullptr) return 0;
  screen::DirectScreen& direct = unit.direct_screen;
  std::uint16_t cursor_position = 0;
  std::uint16_t cursor_shape = 0;
  direct.GetCursor(cursor_position, cursor_shape);
  if (kHideCursorWhileActive) direct.HideCursor();
  // DrawItem reads the filter from here, so it is set before anything is drawn.
  unit.filter_in_use = &system->item_text_filter;

  // When the menus are still displayed, drawing the current item is enough: it sets the cursor and
  // the help line again.
  if (system->displayed) {
    if (const Menu* top = system->current_menu(); top != nullptr && top->current_item != nullptr) {
      DrawItem(unit, *top, *top->current_item);
    }
  } else {
    while (!system->open_menus.empty()) PopMenu(unit, *system);
    // Pushed before it is opened, so that CloseMenus puts back whatever an open that failed
    // half-way had already covered.
    if (system->root_menu != nullptr) {
      PushMenu(unit, *system, *system->root_menu);
      if (!unit.error) OpenMenu(unit, *system->root_menu);
    }
    system->displayed = true;
  }

  const std::int32_t code = Selection(unit, *system, last_key).Run();
  direct.RestoreCursor(cursor_position, cursor_shape);
  return code;
}

// Unlike RunMenu it goes ahead when unit.error is set, so that the covered screen is put back
// after a failure; the reset at its end is then skipped by ResetSelection.
void CloseMenus(MenuUnit& unit, MenuSystem* system, SelectionReset reset) {
  if (system == nullptr) return;
  while (Menu* top = system->current_menu()) {
    CloseWindow(unit, *top);
    PopMenu(unit, *system);
  }
  system->displayed = false;
  if (reset == SelectionReset::kReset) ResetSelection(unit, system);
}

}  // namespace menu
