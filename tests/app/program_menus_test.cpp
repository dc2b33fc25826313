/*
 * Tests for the operation and printer menus, run on a simulated machine whose keys are queued in
 * advance. Keys must be queued before a menu runs, since it takes them as it waits. The screen at
 * the last wait then shows the menu as drawn, while the machine's own text shows what is left
 * after it closes. The first tests check the picture, the next ones the code each key gives, and
 * the later ones whole passes in which menus, printer code and print callback work together.
 */
#include "app/program_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_rig.h"

namespace app {
namespace {

using menu_test::Colours;
using menu_test::MenuFixture;
using menu_test::MenuRig;
using menu_test::Rows;

constexpr pc::KeyWord kEnter = pc::key::kEnter;
constexpr pc::KeyWord kEscape = pc::key::kEscape;
constexpr pc::KeyWord kDown = pc::MakeKeyWord(pc::scan::kDown, 0);
// The scan code is the same whatever the letter, so these keys are told apart by their character
// half alone.
constexpr pc::KeyWord Letter(char c) { return pc::MakeKeyWord(0x10, static_cast<std::uint8_t>(c)); }

// Padded to 80 columns because the tests compare row 25 as a whole line.
const std::string kFirstMenuHelp = menu::PadWithSpaces(
    "Choose with cursor.  Press Enter key to select or use highlighted letter", 80);

void Type(MenuRig& rig, const std::vector<pc::KeyWord>& keys) {
  for (const pc::KeyWord key : keys) rig.host.Key(key);
}

struct Outcome {
  std::int32_t code;
  // The character that ended the menu: 0x1B after Escape, and 0x0D after Enter or a hot letter,
  // which chooses without a separate Enter.
  std::uint8_t last_key;
};

Outcome RunOnce(MenuRig& rig, menu::MenuSystem* system, const std::vector<pc::KeyWord>& keys) {
  Type(rig, keys);
  // No case expects 0xEE, so a run that never sets last_key is noticed.
  std::uint8_t last_key = 0xEE;
  const std::int32_t code = menu::RunMenu(rig.unit, system, last_key);
  return {code, last_key};
}

TEST_F(MenuFixture, FirstOperationMenuSpansColumns1To18WithItsTitleOnTheTopLine) {
  menu::MenuSystem* system = nullptr;
  BuildFirstOperationMenu(unit, system);
  // Escape is the only key, so the last wait shows the menu just as it opened.
  RunOnce(*this, system, {kEscape});
  const pc::TextVideo& shown = LastWait();
  EXPECT_EQ(Rows(shown, 1, 5, 1, 20), (std::vector<std::string>{
                                          "╔Select Operation╗  ",
                                          "║ Print          ║  ",
                                          "║ Quit           ║  ",
                                          "╚════════════════╝  ",
                                          "                    ",
                                      }));
  // One letter stands for the colour of one cell: y the frame, t the title, s the highlighted
  // item, h a hot letter, c the rest of an item, and a dot a cell outside the menu. The highlight
  // covers the hot letter too, so the Print row has no h.
  EXPECT_EQ(Colours(shown, 1, 4, 1, 20), (std::vector<std::string>{
                                             "ytttttttttttttttty..",
                                             "yssssssssssssssssy..",
                                             "ychccccccccccccccy..",
                                             "yyyyyyyyyyyyyyyyyy..",
                                         }));
  EXPECT_EQ(Rows(shown, 25, 25)[0], kFirstMenuHelp);
  EXPECT_EQ(Colours(shown, 25, 25)[0], std::string(80, 'y'));
}

TEST_F(MenuFixture, OperationMenuSpansRows1To5) {
  menu::MenuSystem* system = nullptr;
  BuildOperationMenu(unit, system);
  RunOnce(*this, system, {kEscape});
  const pc::TextVideo& shown = LastWait();
  EXPECT_EQ(Rows(shown, 1, 6, 1, 20), (std::vector<std::string>{
                                          "╔Select Operation╗  ",
                                          "║ Print          ║  ",
                                          "║ Quit           ║  ",
                                          "║ Select Printer ║  ",
                                          "╚════════════════╝  ",
                                          "                    ",
                                      }));
  EXPECT_EQ(Rows(shown, 25, 25)[0], std::string(80, ' ')) << "empty help texts";
  // An empty help text still paints row 25: blanks in the help colour.
  EXPECT_EQ(Colours(shown, 25, 25)[0], std::string(80, 'y'));
}

TEST_F(MenuFixture, PrinterMenuSpansColumns25To60AndRows5To14) {
  menu::MenuSystem* system = nullptr;
  BuildPrinterMenu(unit, system);
  RunOnce(*this, system, {kEscape});
  const pc::TextVideo& shown = LastWait();
  // The last argument is a width, not a column: 38 cells from column 24 reach column 61. The area
  // is one cell larger than the menu on each side, so a frame that is too large or out of place
  // shows up.
  EXPECT_EQ(Rows(shown, 4, 15, 24, 38), (std::vector<std::string>{
                                            "                                      ",
                                            " ╔══════════Select Printer══════════╗ ",
                                            " ║ Epson: a. Std. Density           ║ ",
                                            " ║        b. Double Density         ║ ",
                                            " ║        c. Dbl Den & Dbl Speed    ║ ",
                                            " ║        d. Quad Density           ║ ",
                                            " ║        e. CRT Graphics - 640 dpi ║ ",
                                            " ║        f. CRT Graphics - 720 dpi ║ ",
                                            " ║ Laser: g. 100 dpi                ║ ",
                                            " ║        h. 150 dpi                ║ ",
                                            " ╚══════════════════════════════════╝ ",
                                            "                                      ",
                                        }));
  // Row 7 holds item b. The frame is in column 25, a blank in 26 and the prefix in 27 to 33, which
  // puts the hot letter in column 34.
  EXPECT_EQ(Colours(shown, 7, 7, 25, 36)[0], "ycccccccchcccccccccccccccccccccccccy")
      << "the hot letter follows the seven-character prefix";
  EXPECT_EQ(Rows(shown, 25, 25)[0], std::string(80, ' '));
  EXPECT_EQ(Colours(shown, 25, 25)[0], std::string(80, 'y'));
}

TEST(FirstOperationMenuTest, KeysChoosePrintOrQuit) {
  struct Case {
    const char* label;
    std::vector<pc::KeyWord> keys;
    std::int32_t code;
    // Escape gives the code of the highlighted item, as Enter does. A caller that must tell the
    // two apart has to look at last_key: Down and Escape give kQuitCode with 0x1B.
    std::uint8_t last_key;
  } const cases[] = {
      {"q", {Letter('q')}, kQuitCode, 0x0D},
      {"Q", {Letter('Q')}, kQuitCode, 0x0D},
      {"Enter with nothing moved", {kEnter}, kPrintCode, 0x0D},
      {"Escape", {kEscape}, kPrintCode, 0x1B},
      {"Escape on Quit", {kDown, kEscape}, kQuitCode, 0x1B},
      {"p", {Letter('p')}, kPrintCode, 0x0D},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so that no highlight or unread key carries over.
    MenuRig rig;
    menu::MenuSystem* system = nullptr;
    BuildFirstOperationMenu(rig.unit, system);
    const Outcome run = RunOnce(rig, system, c.keys);
    EXPECT_EQ(run.code, c.code) << c.label;
    EXPECT_EQ(run.last_key, c.last_key) << c.label;
    EXPECT_EQ(Rows(rig.LastWait(), 25, 25)[0], kFirstMenuHelp) << c.label;
  }
}

TEST(PrinterMenuTest, EachChoiceSetsItsPrinterCode) {
  struct Case {
    const char* label;
    std::vector<pc::KeyWord> keys;
    // The codes do not follow the item's position: the fourth item gives -4, the fifth 5 and the
    // seventh 10.
    std::int16_t printer_code;
  } const cases[] = {
      {"a", {Letter('a')}, -1},
      {"b", {Letter('b')}, -2},
      {"c", {Letter('c')}, -3},
      {"d", {Letter('d')}, -4},
      {"e", {Letter('e')}, 5},
      {"f", {Letter('f')}, 6},
      {"g", {Letter('g')}, 10},
      {"h", {Letter('h')}, 11},
      {"G", {Letter('G')}, 10},
      {"Escape on the fresh menu", {kEscape}, -1},
      {"Down, Down, Enter", {kDown, kDown, kEnter}, -3},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    menu::MenuSystem* printer = nullptr;
    BuildPrinterMenu(rig.unit, printer);
    Type(rig, c.keys);
    // No item has the code 99, so a call that stores nothing is noticed.
    std::int16_t printer_code = 99;
    ChoosePrinter(rig.unit, printer, printer_code);
    EXPECT_EQ(printer_code, c.printer_code) << c.label;
    // A hot letter must be enough by itself, and no key may be left unread.
    EXPECT_EQ(rig.host.keys_left(), 0u) << c.label;
  }
}

TEST_F(MenuFixture, PrinterMenuReopensOnTheLastChoice) {
  menu::MenuSystem* printer = nullptr;
  BuildPrinterMenu(unit, printer);
  std::int16_t printer_code = 0;
  Type(*this, {Letter('e')});
  ChoosePrinter(unit, printer, printer_code);
  ASSERT_EQ(printer_code, 5);

  // Escape takes whatever is highlighted, so getting 5 again shows that the highlight stayed on
  // item e.
  Type(*this, {kEscape});
  ChoosePrinter(unit, printer, printer_code);
  EXPECT_EQ(printer_code, 5);
  // The title is on row 5 and item a on row 6, so item e is on row 10.
  EXPECT_EQ(Colours(LastWait(), 10, 10, 25, 36)[0], "yssssssssssssssssssssssssssssssssssy")
      << "item e is highlighted when the menu opens again";
}

TEST_F(MenuFixture, AFailedMenuUnitKeepsThePrinterCode) {
  menu::MenuSystem* printer = nullptr;
  BuildPrinterMenu(unit, printer);
  // Set after the menu is built, so it is the run that is refused. No key is queued, and the empty
  // snapshot list shows that none was waited for.
  unit.error = true;
  std::int16_t printer_code = 6;
  ChoosePrinter(unit, printer, printer_code);
  EXPECT_EQ(printer_code, 6);
  EXPECT_TRUE(host.snapshots().empty());
}

TEST_F(MenuFixture, SelectPrinterOpensOverTheOperationMenuAndBothLeaveTheScreenAsItWas) {
  OperationMenus menus;
  BuildPrinterMenu(unit, menus.printer);
  // With the screen filled and the cursor moved away, a cell or position that is not put back
  // shows up in the comparison with the copy taken below.
  menu_test::FillScreen(machine.text);
  machine.text.SetCursor(6, 40);
  const pc::TextVideo before = machine.text;
  std::int16_t printer_code = -1;
  int prints = 0;
  // The letter s opens the printer menu and c chooses in it. Both are queued at once because the
  // pass does not return between the two menus.
  Type(*this, {Letter('s'), Letter('c')});

  EXPECT_EQ(RunOperationPass(unit, menus, printer_code, [&prints] { ++prints; }),
            kSelectPrinterCode);
  EXPECT_EQ(printer_code, -3);
  EXPECT_EQ(prints, 0);

  // The last wait belongs to the printer menu, so this picture holds both menus.
  const pc::TextVideo& both = LastWait();
  EXPECT_EQ(Rows(both, 1, 5, 1, 18), (std::vector<std::string>{
                                         "╔Select Operation╗",
                                         "║ Print          ║",
                                         "║ Quit           ║",
                                         "║ Select Printer ║",
                                         "╚════════════════╝",
                                     }));
  EXPECT_EQ(Rows(both, 5, 6, 25, 36), (std::vector<std::string>{
                                          "╔══════════Select Printer══════════╗",
                                          "║ Epson: a. Std. Density           ║",
                                      }));
  EXPECT_EQ(machine.text.cells(), before.cells()) << "every cell, attributes and row 25 included";
  EXPECT_EQ(machine.text.cursor_row(), 6);
  EXPECT_EQ(machine.text.cursor_column(), 40);
}

TEST_F(MenuFixture, PrintRunsWhileTheOperationMenuIsUp) {
  OperationMenus menus;
  BuildPrinterMenu(unit, menus.printer);
  std::int16_t printer_code = 10;
  std::vector<std::string> top_row_while_printing;
  // The callback reads the machine's text directly, because it waits for no key and so leaves no
  // snapshot of its own.
  const auto print = [&] { top_row_while_printing.push_back(Rows(machine.text, 1, 1, 1, 18)[0]); };

  // Enter serves the first pass and q the second.
  Type(*this, {kEnter, Letter('q')});
  EXPECT_EQ(RunOperationPass(unit, menus, printer_code, print), kPrintCode);
  EXPECT_EQ(RunOperationPass(unit, menus, printer_code, print), kQuitCode);
  // Exactly one entry: the pass that quits must not print.
  EXPECT_EQ(top_row_while_printing, (std::vector<std::string>{"╔Select Operation╗"}));
  EXPECT_EQ(printer_code, 10);
  EXPECT_EQ(Rows(machine.text, 1, 1, 1, 18)[0], std::string(18, ' '));
}

TEST_F(MenuFixture, EveryPassOpensOnPrintAndTheHeapDoesNotGrow) {
  OperationMenus menus;
  BuildPrinterMenu(unit, menus.printer);
  std::int16_t printer_code = -1;
  const auto print = [] {};
  // Quit chosen with the cursor leaves Quit highlighted unless the pass resets the menu.
  Type(*this, {kDown, kEnter});
  ASSERT_EQ(RunOperationPass(unit, menus, printer_code, print), kQuitCode);
  // Measured after the first pass, because only the printer menu was built beforehand and that
  // pass may still allocate for the operation menu. The five passes that follow must add nothing.
  const std::size_t heap_after_first = machine.heap.in_use();
  for (int pass = 0; pass < 5; ++pass) {
    Type(*this, {kEnter});
    EXPECT_EQ(RunOperationPass(unit, menus, printer_code, print), kPrintCode);
  }
  EXPECT_EQ(machine.heap.in_use(), heap_after_first);
}

TEST(FirstOperationPassTest, PrintGoesThroughThePrinterMenuFirst) {
  struct Case {
    const char* label;
    std::vector<pc::KeyWord> keys;
    std::int16_t code;
    // With q the printer menu is not opened, so the code keeps the 0 it started with. Escape does
    // not cancel: it takes the first item in both menus, and the print goes ahead.
    std::int16_t printer_code;
    int prints;
  } const cases[] = {
      {"Enter, then g", {kEnter, Letter('g')}, kPrintCode, 10, 1},
      {"Escape twice: Print and the first printer", {kEscape, kEscape}, kPrintCode, -1, 1},
      {"q", {Letter('q')}, kQuitCode, 0, 0},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    // Nothing is built beforehand here: this pass has to make the menus it needs, the printer menu
    // included.
    OperationMenus menus;
    std::int16_t printer_code = 0;
    int prints = 0;
    Type(rig, c.keys);
    EXPECT_EQ(RunFirstOperationPass(rig.unit, menus, printer_code, [&prints] { ++prints; }), c.code)
        << c.label;
    EXPECT_EQ(printer_code, c.printer_code) << c.label;
    EXPECT_EQ(prints, c.prints) << c.label;
    EXPECT_EQ(rig.host.keys_left(), 0u) << c.label;
    EXPECT_FALSE(MenusFailed(rig.unit)) << c.label;
  }
}

TEST_F(MenuFixture, WithoutMemoryForTheMenusEveryPassAnswersZero) {
  // Done before the first pass, so that building the menus is what fails.
  LeaveFree(100);
  OperationMenus menus;
  std::int16_t printer_code = 5;
  int prints = 0;
  const auto print = [&prints] { ++prints; };
  EXPECT_EQ(RunFirstOperationPass(unit, menus, printer_code, print), 0);
  EXPECT_TRUE(MenusFailed(unit));
  // The unit has already failed by now, and this pass must still return without printing or
  // touching the printer code.
  EXPECT_EQ(RunOperationPass(unit, menus, printer_code, print), 0);
  EXPECT_EQ(printer_code, 5);
  EXPECT_EQ(prints, 0);
  EXPECT_TRUE(host.snapshots().empty()) << "no key is waited for";
}

}  // namespace
}  // namespace app
