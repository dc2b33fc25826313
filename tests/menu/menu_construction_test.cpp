/*
 * Builds menus call by call and checks the resulting tree: window sizes, item order, links to
 * submenus, stored texts and colours, and the heap it takes. The calls nest like brackets:
 * NewMenuSystem starts a system, AddMenu opens a menu in it, AddItem adds to the innermost open
 * menu and EndMenu closes that one. A heap shortage sets the unit's error flag, which then stops
 * all further building, so the table of shortages takes a new MenuRig for each case while the
 * other tests use MenuFixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_display.h"
#include "menu/menu_system.h"
#include "menu_rig.h"

namespace menu_test {
namespace {

using menu::Orientation;

// Walks the `next` links from the first item to the null that ends the list, so an item that is
// linked wrongly goes missing here.
std::vector<std::string> ItemTexts(const menu::Menu& m) {
  std::vector<std::string> texts;
  for (const menu::MenuItem* item = m.first_item; item != nullptr; item = item->next) {
    texts.emplace_back(menu::TextOf(item->text));
  }
  return texts;
}

// The corners of a menu's window in screen columns and rows, which count from 1; both ends belong
// to the window.
struct Window {
  int x1, y1, x2, y2;
  friend bool operator==(const Window&, const Window&) = default;
};
// Lets a failed comparison print the two windows in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Window& w) {
  return out << "columns " << w.x1 << "-" << w.x2 << ", rows " << w.y1 << "-" << w.y2;
}

// A framed vertical window is the longest text plus 4 wide, for a frame and a blank on each side:
// 25 + 32 + 3 = 60. Its height is the items plus 2: 5 + 8 + 1 = 14. Without a frame the text alone
// counts: 10 + 5 - 1 = 14. The cut case would reach column 93 and row 29 and stops at 80 and 25.
TEST_F(MenuFixture, WindowGrowsWithItsItemsAndIsCutToTheScreen) {
  struct Case {
    const char* label;
    int x1, y1;
    Orientation orientation;
    menu::FrameSet frame;
    std::vector<std::string> texts;
    Window expected;
  } const cases[] = {
      {"framed vertical, 8 items, longest 32",
       25,
       5,
       Orientation::kVertical,
       menu::kDoubleFrame,
       {"a", std::string(32, 'b'), "c", "d", "e", "f", "g", "h"},
       {25, 5, 60, 14}},
      {"framed vertical, longest 14",
       1,
       1,
       Orientation::kVertical,
       menu::kDoubleFrame,
       {"Print         ", "Quit"},
       {1, 1, 18, 4}},
      {"framed vertical, no items: the two frame rows",
       10,
       3,
       Orientation::kVertical,
       menu::kDoubleFrame,
       {},
       {10, 3, 13, 4}},
      {"frameless vertical",
       10,
       3,
       Orientation::kVertical,
       menu::kFrameless,
       {"abcde", "ab"},
       {10, 3, 14, 4}},
      {"vertical past the right and bottom edges",
       70,
       20,
       Orientation::kVertical,
       menu::kDoubleFrame,
       {std::string(20, 'x'), "b", "c", "d", "e", "f", "g", "h"},
       {70, 20, 80, 25}},
      // The last item at position 13 with 5 characters ends the bar at 2 + 1 + 13 + 5.
      {"framed horizontal",
       2,
       1,
       Orientation::kHorizontal,
       menu::kDoubleFrame,
       {"File", "Edit", "Sound"},
       {2, 1, 21, 3}},
  };
  for (const Case& c : cases) {
    menu::NewMenuSystem(unit, {}, nullptr);
    menu::AddMenu(unit, static_cast<std::uint8_t>(c.x1), static_cast<std::uint8_t>(c.y1), 0,
                  c.orientation, c.frame, menu::kStandardColours, "");
    int position = 1;
    for (const std::string& text : c.texts) {
      // The position doubles as the item's code, and the 0 between them means no hot letter.
      menu::AddItem(unit, text, static_cast<std::uint8_t>(position), 0, position, "");
      // Along a bar the position is a column, so "File", "Edit" and "Sound" start at 1, 7 and 13;
      // in a vertical menu it is a row.
      position += c.orientation == Orientation::kHorizontal ? 6 : 1;
    }
    const menu::Menu& m = *unit.under_construction->root_menu;
    EndMenu(unit);
    EXPECT_EQ((Window{m.x1, m.y1, m.x2, m.y2}), c.expected) << c.label;
  }
  EXPECT_FALSE(unit.error);
}

TEST_F(MenuFixture, ItemsStayInCallOrderAndResetHighlightsTheFirst) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 25, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "Title");
  // All three items get the same position and code, so only the order of the calls can put them in
  // this order.
  for (const char* text : {"one", "two", "three"}) menu::AddItem(unit, text, 1, 1, 7, "help");
  menu::EndMenu(unit);
  const menu::Menu& root = *system->root_menu;
  EXPECT_EQ(ItemTexts(root), (std::vector<std::string>{"one", "two", "three"}));
  // The backward links have to agree with the forward ones that ItemTexts follows.
  EXPECT_EQ(root.last_item->previous->previous, root.first_item);
  EXPECT_EQ(root.current_item, root.last_item) << "construction leaves the last item current";
  EXPECT_TRUE(root.first_item->added);
  EXPECT_TRUE(system->open_menus.empty());

  // Needed after building, or the first run would start on the last item.
  menu::ResetSelection(unit, system);
  EXPECT_EQ(root.current_item, root.first_item);
}

TEST_F(MenuFixture, TitleAndHelpAreStoredAsHeapTexts) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kFrameless, menu::kStandardColours,
                "");
  menu::AddItem(unit, "item", 1, 0, 1, "");
  menu::EndMenu(unit);
  const menu::Menu& root = *system->root_menu;
  EXPECT_EQ(root.title, nullptr) << "an empty title stays nil";
  EXPECT_TRUE(root.frameless);
  // Title and help differ here: code that reads a title has to allow for null, while an item
  // without help still has a text, of length 0.
  ASSERT_NE(root.first_item->help, nullptr) << "an empty help text is still stored";
  EXPECT_EQ(menu::TextOf(root.first_item->help), "");

  // The unit now builds a second system, and under_construction points to that one.
  menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "Title");
  EXPECT_EQ(menu::TextOf(unit.under_construction->root_menu->title), "Title");
  EXPECT_FALSE(unit.under_construction->root_menu->frameless);
}

TEST_F(MenuFixture, ColoursPassThroughTheMonochromeMappingWhenItIsOn) {
  // Mode 7 is the PC's monochrome text mode. The mapping is applied when the menu is added, so the
  // stored colours are already the mapped ones.
  screen.state().mode_word = 7;
  menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  EXPECT_EQ(unit.under_construction->root_menu->colours,
            (menu::ColourSet{0x0F, 0x70, 0x07, 0x0F, 0x07, 0x0F}));

  // The mode is still 7, so the switch alone decides that the colours are stored as given.
  direct.colour_mapping = false;
  menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  EXPECT_EQ(unit.under_construction->root_menu->colours, menu::kStandardColours);
}

TEST_F(MenuFixture, AMenuAddedAfterAnItemBecomesItsSubmenu) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kHorizontal, menu::kFrameless, menu::kStandardColours,
                "");
  menu::AddItem(unit, "File", 1, 1, 1, "");
  // The new menu hangs on the item added last, "File", so a pull-down must be added before the
  // next item of the bar.
  menu::AddMenu(unit, 1, 2, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  menu::AddItem(unit, "Open", 1, 1, 11, "");
  menu::AddItem(unit, "Save", 2, 1, 12, "");
  // The bar stays open beneath its pull-down.
  EXPECT_EQ(system->open_menus.size(), 2u);
  // Closes the pull-down only, so "Edit" goes to the bar again.
  menu::EndMenu(unit);
  menu::AddItem(unit, "Edit", 7, 1, 2, "");
  menu::EndMenu(unit);

  const menu::Menu& bar = *system->root_menu;
  EXPECT_EQ(ItemTexts(bar), (std::vector<std::string>{"File", "Edit"}));
  ASSERT_NE(bar.first_item->submenu, nullptr);
  EXPECT_EQ(ItemTexts(*bar.first_item->submenu), (std::vector<std::string>{"Open", "Save"}));
  EXPECT_EQ(bar.last_item->submenu, nullptr);
  EXPECT_TRUE(system->open_menus.empty());

  menu::ResetSelection(unit, system);
  EXPECT_EQ(bar.current_item, bar.first_item);
  EXPECT_EQ(bar.first_item->submenu->current_item, bar.first_item->submenu->first_item)
      << "submenus are reset too";
}

// Bytes the heap gives for: the system 49, the menu 43, its title "Title" 6, the stack node
// 8, the item's text "Item" 5 and help "Help" 5, the item 27.
constexpr std::size_t kSystemBytes = 49;
// The sums follow the order in which memory is asked for, which the table below relies on. A text
// takes its length and one byte more. The menu is ready at 49 + 43 + 6 + 8 = 106 bytes, and the
// item brings the total to 143.
constexpr std::size_t kMenuReady = kSystemBytes + 43 + 6 + 8;
constexpr std::size_t kAllBytes = kMenuReady + 5 + 5 + 27;

// Each failing case leaves one byte too few for the request it names: "title text" has 49 + 43 + 5
// = 97 bytes, so 5 remain where 6 are needed. A menu whose title or stack node fails is not linked
// in as root, and an item whose text or help fails is not linked into its menu.
TEST(MenuMemoryTest, EveryShortageSetsTheErrorFlag) {
  struct Case {
    const char* label;
    std::size_t free_bytes;
    bool error;
    bool has_system;
    bool has_root;
    bool has_item;
  } const cases[] = {
      {"system record", kSystemBytes - 1, true, false, false, false},
      {"menu record", kSystemBytes + 42, true, true, false, false},
      {"title text", kSystemBytes + 43 + 5, true, true, false, false},
      {"stack node", kMenuReady - 1, true, true, false, false},
      {"item text", kMenuReady + 4, true, true, true, false},
      {"help text", kMenuReady + 5 + 4, true, true, true, false},
      {"item record", kAllBytes - 1, true, true, true, false},
      {"everything fits", kAllBytes, false, true, true, true},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    rig.LeaveFree(c.free_bytes);
    menu::MenuSystem* system = menu::NewMenuSystem(rig.unit, {}, nullptr);
    // The calls go on after a failure, as a program's would that looks at the flag only once at
    // the end; the later ones have to leave things as they are.
    menu::AddMenu(rig.unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame,
                  menu::kStandardColours, "Title");
    menu::AddItem(rig.unit, "Item", 1, 1, 1, "Help");
    menu::EndMenu(rig.unit);
    EXPECT_EQ(rig.unit.error, c.error) << c.label;
    EXPECT_EQ(system != nullptr, c.has_system) << c.label;
    // Without a system, or below without a root menu, there is nothing further to look into.
    if (system == nullptr) continue;
    EXPECT_EQ(system->root_menu != nullptr, c.has_root) << c.label;
    if (system->root_menu == nullptr) continue;
    EXPECT_EQ(system->root_menu->first_item != nullptr, c.has_item) << c.label;
  }
}

TEST_F(MenuFixture, AfterAShortageNothingIsBuiltAgain) {
  LeaveFree(kSystemBytes - 1);
  EXPECT_EQ(menu::NewMenuSystem(unit, {}, nullptr), nullptr);
  ASSERT_TRUE(unit.error);
  // Gives back everything in use, so that the second attempt has room and only the flag can make
  // it fail.
  machine.heap.Give(machine.heap.in_use());

  EXPECT_EQ(menu::NewMenuSystem(unit, {}, nullptr), nullptr) << "the flag is never cleared";
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "Title");
  menu::AddItem(unit, "Item", 1, 1, 1, "Help");
  // The unit's lists are checked as well as the heap: a menu or item made and then dropped would
  // show here.
  EXPECT_TRUE(unit.menus.empty());
  EXPECT_TRUE(unit.items.empty());
  EXPECT_EQ(machine.heap.in_use(), 0u);
}

TEST_F(MenuFixture, ResetSelectionDoesNothingOnceTheUnitHasFailed) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  menu::AddItem(unit, "one", 1, 1, 1, "");
  menu::AddItem(unit, "two", 2, 1, 2, "");
  menu::EndMenu(unit);
  // Set by hand after a complete build, so that there is a selection which a reset could have
  // moved.
  unit.error = true;
  menu::ResetSelection(unit, system);
  // Still "two", where construction left it.
  EXPECT_EQ(system->root_menu->current_item, system->root_menu->last_item);
}

}  // namespace
}  // namespace menu_test
