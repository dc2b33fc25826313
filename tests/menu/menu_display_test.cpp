/*
 * Runs finished menus on scripted keys and checks the code returned, the screen at each wait for a
 * key and what closing puts back. Choose queues the keys and calls RunMenu, while the host keeps a
 * snapshot of the screen at every wait. A run leaves its menus on the screen; CloseMenus then
 * restores the covered cells and gives back the heap that held them. BuildFruitMenu makes one
 * vertical menu and BuildMenuBar a bar with pull-downs, and both reset the selection, because
 * construction leaves the last item current.
 */
#include "menu/menu_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_keys.h"
#include "menu/menu_system.h"
#include "menu_rig.h"

namespace menu_test {
namespace {

using menu::Orientation;

constexpr pc::KeyWord kEnter = pc::key::kEnter;
constexpr pc::KeyWord kEscape = pc::key::kEscape;
// Keys that type nothing have character 0 and are told apart by scan code alone.
constexpr pc::KeyWord kUp = pc::MakeKeyWord(pc::scan::kUp, 0);
constexpr pc::KeyWord kDown = pc::MakeKeyWord(pc::scan::kDown, 0);
constexpr pc::KeyWord kLeft = pc::MakeKeyWord(pc::scan::kLeft, 0);
constexpr pc::KeyWord kRight = pc::MakeKeyWord(pc::scan::kRight, 0);
constexpr pc::KeyWord kHome = pc::MakeKeyWord(pc::scan::kHome, 0);
constexpr pc::KeyWord kEnd = pc::MakeKeyWord(pc::scan::kEnd, 0);
constexpr pc::KeyWord kF1 = pc::MakeKeyWord(pc::scan::kF1, 0);
// Each letter gets the same scan code, so a hot letter can be found only by its character.
constexpr pc::KeyWord Letter(char c) { return pc::MakeKeyWord(0x10, static_cast<std::uint8_t>(c)); }

// A framed vertical menu spanning columns 3 to 12 and rows 2 to 6, help line on row 25.
menu::MenuSystem* BuildFruitMenu(menu::MenuUnit& unit, const menu::KeySet& exit_keys = {},
                                 menu::ItemTextFilter filter = nullptr) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, exit_keys, std::move(filter));
  menu::AddMenu(unit, 3, 2, 25, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "Fruit");
  // After the text come the row inside the window, the place of the hot letter in the text (1 is
  // the first), the code that RunMenu returns for the item, and its help.
  menu::AddItem(unit, "Apple", 1, 1, 10, "Red or green");
  menu::AddItem(unit, "Banana", 2, 1, 20, "Yellow");
  menu::AddItem(unit, "Cherry", 3, 1, 30, "");
  menu::EndMenu(unit);
  menu::ResetSelection(unit, system);
  return system;
}

// What a run gives back: the highlighted item's code, or 0 when the run failed, and the key that
// ended it.
struct Outcome {
  std::int32_t code;
  std::uint8_t last_key;
};

Outcome Choose(MenuRig& rig, menu::MenuSystem* system, const std::vector<pc::KeyWord>& keys) {
  for (const pc::KeyWord key : keys) rig.host.Key(key);
  // A value that no case expects, so a last_key that was never written shows up.
  std::uint8_t last_key = 0xEE;
  const std::int32_t code = menu::RunMenu(rig.unit, system, last_key);
  return {code, last_key};
}

TEST_F(MenuFixture, OpensTheFramedWindowWithTitleItemsAndHelpLine) {
  menu::MenuSystem* system = BuildFruitMenu(unit);
  const Outcome run = Choose(*this, system, {kEscape});
  // Escape does not mean "nothing chosen" in the code: it returns the highlighted item just as
  // Enter does, and only last_key tells the two apart.
  EXPECT_EQ(run.code, 10);
  EXPECT_EQ(run.last_key, 0x1B);

  const pc::TextVideo& shown = LastWait();
  // Rows 1 to 7 and 12 columns from column 2: the window with one cell around it, which has to
  // stay untouched.
  EXPECT_EQ(Rows(shown, 1, 7, 2, 12), (std::vector<std::string>{
                                          "            ",
                                          " ╔═Fruit══╗ ",
                                          " ║ Apple  ║ ",
                                          " ║ Banana ║ ",
                                          " ║ Cherry ║ ",
                                          " ╚════════╝ ",
                                          "            ",
                                      }));
  // One letter for each cell's colour: y the frame, t the title, s the highlighted item, c the
  // other items and h their hot letters. The highlight fills the width between the frame's sides
  // and covers the hot letter too.
  EXPECT_EQ(Colours(shown, 1, 7, 2, 12), (std::vector<std::string>{
                                             "............",
                                             ".yytttttyyy.",
                                             ".yssssssssy.",
                                             ".ychccccccy.",
                                             ".ychccccccy.",
                                             ".yyyyyyyyyy.",
                                             "............",
                                         }));
  // The help takes the whole row, padded to 80 cells, in the frame's colour.
  EXPECT_EQ(Rows(shown, 25, 25)[0], menu::PadWithSpaces("Red or green", 80));
  EXPECT_EQ(Colours(shown, 25, 25)[0], std::string(80, 'y'));
}

TEST(MenuSelectionTest, KeysMoveTheHighlightAndChoose) {
  struct Case {
    const char* label;
    std::vector<pc::KeyWord> keys;
    std::int32_t code;
    std::uint8_t last_key;
  } const cases[] = {
      {"Enter on the fresh menu", {kEnter}, 10, 0x0D},
      {"Down", {kDown, kEnter}, 20, 0x0D},
      {"Up on the first item wraps to the last", {kUp, kEnter}, 30, 0x0D},
      {"Down on the last item wraps to the first", {kEnd, kDown, kEnter}, 10, 0x0D},
      {"End", {kEnd, kEnter}, 30, 0x0D},
      {"Home after End", {kEnd, kHome, kEnter}, 10, 0x0D},
      {"a hot letter", {Letter('b')}, 20, 0x0D},
      {"a hot letter typed in capitals", {Letter('C')}, 30, 0x0D},
      {"a letter that is no item's hot letter", {Letter('x'), kEnter}, 10, 0x0D},
      {"Left and Right in a vertical top menu", {kLeft, kRight, kEnter}, 10, 0x0D},
      {"F1 when it is no exit key", {kF1, kDown, kEnter}, 20, 0x0D},
      {"Escape returns the highlighted item", {kDown, kEscape}, 20, 0x1B},
  };
  // A new rig for each case, since the highlight would otherwise carry over from the run before.
  for (const Case& c : cases) {
    MenuRig rig;
    menu::MenuSystem* system = BuildFruitMenu(rig.unit);
    const Outcome run = Choose(rig, system, c.keys);
    EXPECT_EQ(run.code, c.code) << c.label;
    EXPECT_EQ(run.last_key, c.last_key) << c.label;
    // No key may be left over. For the hot letters this shows that the letter chooses by itself,
    // without an Enter.
    EXPECT_EQ(rig.host.keys_left(), 0u) << c.label;
  }
}

TEST_F(MenuFixture, AnExitKeyEndsWithTheHighlightedItem) {
  menu::KeySet exit_keys;
  // The set is indexed by the menu's own key codes, not by key words, and last_key reports the
  // same code.
  exit_keys.set(menu::key::kF1);
  menu::MenuSystem* system = BuildFruitMenu(unit, exit_keys);
  const Outcome run = Choose(*this, system, {kDown, kF1});
  EXPECT_EQ(run.code, 20);
  EXPECT_EQ(run.last_key, menu::key::kF1);
}

TEST_F(MenuFixture, TheHelpLineFollowsTheHighlight) {
  menu::MenuSystem* system = BuildFruitMenu(unit);
  Choose(*this, system, {kDown, kEnd, kEscape});
  const auto& waits = host.snapshots();
  // One snapshot for each key, taken before that key is handled: waits[0] is the fresh menu,
  // waits[1] shows Down's effect and waits[2] End's.
  ASSERT_EQ(waits.size(), 3u);

  const pc::TextVideo& after_down = waits[1].text;
  // Moving repaints both items: Apple gets its hot letter back and Banana loses its own to the
  // highlight.
  EXPECT_EQ(Colours(after_down, 3, 4, 3, 10),
            (std::vector<std::string>{"ychccccccy", "yssssssssy"}));
  EXPECT_EQ(Rows(after_down, 25, 25)[0], menu::PadWithSpaces("Yellow", 80));
  // The cursor counts from 0 while Rows and Colours count from 1, so this is row 4, column 4:
  // Banana's first cell inside the frame.
  EXPECT_EQ(after_down.cursor_row(), 3);
  EXPECT_EQ(after_down.cursor_column(), 3);

  const pc::TextVideo& after_end = waits[2].text;
  EXPECT_EQ(Rows(after_end, 25, 25)[0], std::string(80, ' ')) << "an empty help blanks the line";
  EXPECT_EQ(Colours(after_end, 25, 25)[0], std::string(80, 'y'));
}

TEST_F(MenuFixture, ClosingPutsBackTheScreenTheCursorAndTheHeap) {
  menu::MenuSystem* system = BuildFruitMenu(unit);
  // Fills the screen first, so that cells which are not put back can be told from blank ones.
  FillScreen(machine.text);
  machine.text.SetCursor(19, 9);
  machine.text.SetCursorShape({1, 12});
  const pc::TextVideo before = machine.text;
  // Taken after the menu is built: the menu itself stays on the heap, and only what a run saves
  // must be given back.
  const std::size_t heap_before = machine.heap.in_use();

  EXPECT_EQ(Choose(*this, system, {kDown, kEnter}).code, 20);
  EXPECT_FALSE(LastWait().cursor_shape().visible()) << "the cursor is hidden in the menu";
  // The cursor's shape and place come back when RunMenu returns, before the menus are closed.
  EXPECT_EQ(machine.text.cursor_shape(), (pc::CursorShape{1, 12}));
  EXPECT_EQ(machine.text.cursor_row(), 19);
  EXPECT_EQ(machine.text.cursor_column(), 9);

  menu::CloseMenus(unit, system, menu::SelectionReset::kKeep);
  // The cells come back only now, with CloseMenus.
  EXPECT_EQ(machine.text.cells(), before.cells());
  EXPECT_EQ(machine.heap.in_use(), heap_before);
  EXPECT_FALSE(system->displayed);
}

TEST_F(MenuFixture, ASecondRunWithoutClosingKeepsTheWindowAndTheHighlight) {
  menu::MenuSystem* system = BuildFruitMenu(unit);
  FillScreen(machine.text);
  const pc::TextVideo before = machine.text;

  EXPECT_EQ(Choose(*this, system, {kDown, kEscape}).code, 20);
  const std::size_t heap_after_first = machine.heap.in_use();
  // Enter alone gives 20: the second run starts on Banana, where the first one ended.
  EXPECT_EQ(Choose(*this, system, {kEnter}).code, 20);
  EXPECT_EQ(machine.heap.in_use(), heap_after_first) << "nothing is saved a second time";

  // One close is enough after two runs, since the window was opened only once.
  menu::CloseMenus(unit, system, menu::SelectionReset::kKeep);
  EXPECT_EQ(machine.text.cells(), before.cells());
}

TEST(MenuCloseTest, ResetDecidesWhichItemTheNextRunHighlights) {
  struct Case {
    menu::SelectionReset reset;
    std::int32_t next_code;
  } const cases[] = {{menu::SelectionReset::kKeep, 20}, {menu::SelectionReset::kReset, 10}};
  // Both cases leave Banana highlighted; kKeep finds it again with 20, and kReset goes back to
  // Apple with 10.
  for (const Case& c : cases) {
    MenuRig rig;
    menu::MenuSystem* system = BuildFruitMenu(rig.unit);
    Choose(rig, system, {kDown, kEnter});
    menu::CloseMenus(rig.unit, system, c.reset);
    EXPECT_EQ(Choose(rig, system, {kEnter}).code, c.next_code);
  }
}

TEST_F(MenuFixture, TheFilterTurnsEachDisplayTextIntoTheTextShown) {
  std::vector<std::int32_t> codes_seen;
  const auto shout = [&codes_seen](std::string_view text, std::int32_t code) {
    codes_seen.push_back(code);
    std::string loud(text);
    // Goes through unsigned char because toupper is undefined for a negative char.
    for (char& c : loud) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return loud;
  };
  menu::MenuSystem* system = BuildFruitMenu(unit, {}, shout);
  Choose(*this, system, {kEnter});
  EXPECT_EQ(Rows(LastWait(), 3, 5, 4, 8),
            (std::vector<std::string>{" APPLE  ", " BANANA ", " CHERRY "}));
  // The filter also gets each item's code, and runs once for each item in this run.
  EXPECT_EQ(codes_seen, (std::vector<std::int32_t>{10, 20, 30}));
}

TEST_F(MenuFixture, ItemsAreCutAtTheRightEdgeAndNotDrawnBelowTheLastRow) {
  // Frameless at column 75, row 23: the first item lands on row 24, the second below row 25.
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 75, 23, 1, Orientation::kVertical, menu::kFrameless, menu::kStandardColours,
                "");
  menu::AddItem(unit, "abcdefghij", 1, 0, 1, "first help");
  menu::AddItem(unit, "klm", 3, 0, 2, "HIDDEN");
  menu::EndMenu(unit);
  menu::ResetSelection(unit, system);
  // Down reaches the second item although it is not drawn, and Escape returns its code.
  EXPECT_EQ(Choose(*this, system, {kDown, kEscape}).code, 2);

  const pc::TextVideo& after_down = host.snapshots()[1].text;
  // Eleven columns from 70: five outside the menu, then columns 75 to 80, which hold 6 of the 10
  // letters.
  EXPECT_EQ(Rows(after_down, 24, 24, 70, 11)[0], "     abcdef");
  EXPECT_EQ(Colours(after_down, 24, 24, 70, 11)[0], ".....cccccc");
  EXPECT_EQ(Rows(after_down, 25, 25)[0], std::string(80, ' ')) << "nothing runs on into row 25";
  EXPECT_EQ(Rows(after_down, 1, 1)[0], menu::PadWithSpaces("first help", 80))
      << "the item below the screen draws no help line";
}

TEST_F(MenuFixture, AFailedScreenSaveEndsTheRunWithCodeZero) {
  // The window takes 10 x 5 cells of 2 bytes and its stack node 8; the help row's 160 do not fit.
  menu::MenuSystem* system = BuildFruitMenu(unit);
  FillScreen(machine.text);
  const pc::TextVideo before = machine.text;
  // That is 267 bytes: the node and the window leave 159, one short of the 160 for the help row.
  LeaveFree(8 + 100 + 159);
  host.Key(kEnter);
  std::uint8_t last_key = 'x';
  EXPECT_EQ(menu::RunMenu(unit, system, last_key), 0);
  // Zero, not the 'x' set before: a run that fails after it has begun clears last_key.
  EXPECT_EQ(last_key, 0);
  EXPECT_TRUE(unit.error);
  // The queued Enter is unread, so the run ended before its first wait.
  EXPECT_EQ(host.keys_left(), 1u);
  // The save comes before the drawing, and the window's succeeded: its top row is already cleared,
  // though the frame is not drawn yet.
  EXPECT_EQ(Rows(machine.text, 2, 2, 3, 10)[0], std::string(10, ' '))
      << "the part already drawn stays";
  // A row that could not be saved is not drawn on.
  EXPECT_EQ(Rows(machine.text, 25, 25), Rows(before, 25, 25));

  // Closing still works with the error flag set, and puts back the part that was saved.
  menu::CloseMenus(unit, system, menu::SelectionReset::kKeep);
  EXPECT_EQ(machine.text.cells(), before.cells());
}

TEST(MenuOpenTest, AMenuThatCannotBeOpenedIsNotDrawn) {
  struct Case {
    // Each amount is one byte short, 7 of the node's 8 and 99 of the window's 100. Opening stops
    // before anything is drawn.
    const char* label;
    std::size_t free_bytes;
  } const cases[] = {{"stack node", 7}, {"window save", 8 + 99}};
  for (const Case& c : cases) {
    MenuRig rig;
    menu::MenuSystem* system = BuildFruitMenu(rig.unit);
    // Called after the menu is built, so that the shortage falls on the run and not on the
    // construction.
    rig.LeaveFree(c.free_bytes);
    const pc::TextVideo before = rig.machine.text;
    std::uint8_t last_key = 'x';
    EXPECT_EQ(menu::RunMenu(rig.unit, system, last_key), 0) << c.label;
    EXPECT_EQ(last_key, 0) << c.label;
    EXPECT_TRUE(rig.unit.error) << c.label;
    EXPECT_EQ(rig.machine.text.cells(), before.cells()) << c.label;
  }
}

TEST_F(MenuFixture, AFailedUnitRunsNoMenu) {
  menu::MenuSystem* system = BuildFruitMenu(unit);
  unit.error = true;
  FillScreen(machine.text);
  const pc::TextVideo before = machine.text;
  host.Key(kEnter);
  std::uint8_t last_key = 'x';
  EXPECT_EQ(menu::RunMenu(unit, system, last_key), 0);
  // Unlike a failure during a run, a flag that is already set makes RunMenu return before it
  // writes last_key, so callers cannot count on 0 there.
  EXPECT_EQ(last_key, 'x');
  EXPECT_EQ(host.keys_left(), 1u);
  EXPECT_TRUE(host.snapshots().empty());
  EXPECT_EQ(machine.text.cells(), before.cells());

  // NewMenuSystem returns null once the unit has failed, so a program may well pass that null on;
  // both calls have to accept it.
  menu::CloseMenus(unit, nullptr, menu::SelectionReset::kReset);
  EXPECT_EQ(menu::RunMenu(unit, nullptr, last_key), 0);
}

// A frameless bar on row 1: File (pull-down Open, Save), Edit (pull-down Copy, Paste), Help.
menu::MenuSystem* BuildMenuBar(menu::MenuUnit& unit) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, {}, nullptr);
  menu::AddMenu(unit, 1, 1, 0, Orientation::kHorizontal, menu::kFrameless, menu::kStandardColours,
                "");
  menu::AddItem(unit, "File", 1, 1, 1, "");
  // Each pull-down is built straight after its bar item and closed before the next one, since a
  // menu belongs to the item added last. It starts in the same column as the position given for
  // that item.
  menu::AddMenu(unit, 1, 2, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  menu::AddItem(unit, "Open", 1, 1, 11, "");
  menu::AddItem(unit, "Save", 2, 1, 12, "");
  menu::EndMenu(unit);
  menu::AddItem(unit, "Edit", 8, 1, 2, "");
  menu::AddMenu(unit, 8, 2, 0, Orientation::kVertical, menu::kDoubleFrame, menu::kStandardColours,
                "");
  menu::AddItem(unit, "Copy", 1, 1, 21, "");
  menu::AddItem(unit, "Paste", 2, 1, 22, "");
  menu::EndMenu(unit);
  menu::AddItem(unit, "Help", 15, 1, 3, "");
  menu::EndMenu(unit);
  menu::ResetSelection(unit, system);
  return system;
}

TEST_F(MenuFixture, RightInAPullDownMovesToTheNextPullDown) {
  menu::MenuSystem* system = BuildMenuBar(unit);
  const pc::TextVideo before = machine.text;
  // Enter opens File's pull-down, Down goes to Save, Right swaps it for Edit's pull-down, Down
  // goes to Paste and Enter chooses it.
  EXPECT_EQ(Choose(*this, system, {kEnter, kDown, kRight, kDown, kEnter}).code, 22);

  // The fourth wait, after Enter, Down and Right. File's pull-down is gone and the cells it
  // covered in columns 1 to 7 are restored.
  const pc::TextVideo& after_right = host.snapshots()[3].text;
  EXPECT_EQ(Rows(after_right, 1, 6, 1, 20), (std::vector<std::string>{
                                                " File   Edit   Help ",
                                                "       ╔═══════╗    ",
                                                "       ║ Copy  ║    ",
                                                "       ║ Paste ║    ",
                                                "       ╚═══════╝    ",
                                                "                    ",
                                            }));
  // Edit stays highlighted on the bar while its pull-down is open. On a bar the highlight covers
  // only the item's own letters.
  EXPECT_EQ(Colours(after_right, 1, 1, 1, 20)[0], "chccccccssssccchcccc");

  menu::CloseMenus(unit, system, menu::SelectionReset::kKeep);
  EXPECT_EQ(machine.text.cells(), before.cells());
  // Closing takes down the pull-down and the bar together.
  EXPECT_TRUE(system->open_menus.empty());
}

// Enter, Down or a hot letter opens the pull-down of a bar item that has one; an item without one,
// such as Help, is chosen at once. Left and Right in a pull-down step along the bar and open the
// neighbour's, wrapping at the ends. Escape closes a pull-down first and ends the run only on the
// bar.
TEST(MenuBarTest, PullDownsOpenCloseAndStepAlongTheBar) {
  struct Case {
    const char* label;
    std::vector<pc::KeyWord> keys;
    std::int32_t code;
    std::uint8_t last_key;
  } const cases[] = {
      {"Down on a bar item opens its pull-down", {kDown, kDown, kEnter}, 12, 0x0D},
      {"Left from the first pull-down wraps to Help, which has none",
       {kEnter, kLeft, kEnter},
       3,
       0x0D},
      {"Escape closes the pull-down, Right moves along the bar",
       {kEnter, kEscape, kRight, kEnter, kEnter},
       21,
       0x0D},
      {"Left from the second pull-down opens the first",
       {kRight, kDown, kLeft, kEnd, kEnter},
       12,
       0x0D},
      {"a hot letter in a pull-down", {kEnter, Letter('s')}, 12, 0x0D},
      {"a hot letter on the bar opens its pull-down", {Letter('e'), kEnter}, 21, 0x0D},
      {"Escape on the bar ends with its highlighted item", {kEnter, kEscape, kEscape}, 1, 0x1B},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    menu::MenuSystem* system = BuildMenuBar(rig.unit);
    // Compared again after closing, whatever mix of pull-downs the keys opened and closed on the
    // way.
    const pc::TextVideo before = rig.machine.text;
    const Outcome run = Choose(rig, system, c.keys);
    EXPECT_EQ(run.code, c.code) << c.label;
    EXPECT_EQ(run.last_key, c.last_key) << c.label;
    EXPECT_EQ(rig.host.keys_left(), 0u) << c.label;
    menu::CloseMenus(rig.unit, system, menu::SelectionReset::kKeep);
    EXPECT_EQ(rig.machine.text.cells(), before.cells()) << c.label;
  }
}

TEST_F(MenuFixture, APullDownWhoseNodeDoesNotFitEndsTheRun) {
  menu::MenuSystem* system = BuildMenuBar(unit);
  // The bar's node (8) and its 20 x 1 cells (40) fit; the pull-down's node does not.
  LeaveFree(8 + 40 + 7);
  // The first Enter is read and tries to open the pull-down, which fails with 7 bytes left for a
  // node of 8. The second stays queued.
  const Outcome run = Choose(*this, system, {kEnter, kEnter});
  EXPECT_EQ(run.code, 0);
  // Zero although an Enter was read: the failure replaces the key.
  EXPECT_EQ(run.last_key, 0);
  EXPECT_TRUE(unit.error);
  EXPECT_EQ(host.keys_left(), 1u);
}

}  // namespace
}  // namespace menu_test
