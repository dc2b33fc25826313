#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "menu/menu_display.h"
#include "menu/menu_system.h"

namespace app {

// Codes of the operation menus' items.
constexpr std::int16_t kPrintCode = 1;
constexpr std::int16_t kQuitCode = 2;
constexpr std::int16_t kSelectPrinterCode = 3;

// The screen row of the help line of all three menus.
constexpr std::uint8_t kMenuHelpRow = 25;

// What the run shows before it ends when the menu unit has run out of memory: from then on
// every menu answers 0, which is neither Print, Quit nor Select Printer.
constexpr std::string_view kMenusFailedMessage = "-> Not enough memory for the menus.";

// Print, Quit, with the instruction help line.
void BuildFirstOperationMenu(menu::MenuUnit& unit, menu::MenuSystem*& system);
// The printer models that have a letter (hardcopy/printer_models.h), a to h.
void BuildPrinterMenu(menu::MenuUnit& unit, menu::MenuSystem*& system);
// Print, Quit, Select Printer.
void BuildOperationMenu(menu::MenuUnit& unit, menu::MenuSystem*& system);
// Runs the printer menu and sets `printer_code` from the choice; keeps it when the unit has
// failed. The menu keeps its highlight, so it reopens on the printer chosen last.
void ChoosePrinter(menu::MenuUnit& unit, menu::MenuSystem* printer_menu,
                   std::int16_t& printer_code);

// The menu handles the main flow holds for the run, and the key the menu runs share.
struct OperationMenus {
  menu::MenuSystem* first_operation = nullptr;
  menu::MenuSystem* printer = nullptr;
  menu::MenuSystem* operation = nullptr;
  std::uint8_t last_key = 0;
};

// The first menu after the first plot: builds the first operation menu and the printer menu,
// runs the first one and closes it. On Print the printer menu runs next and then `print`
// draws and prints the plot. Answers the chosen code.
std::int16_t RunFirstOperationPass(menu::MenuUnit& unit, OperationMenus& menus,
                                   std::int16_t& printer_code, const std::function<void()>& print);
// One pass of the menu loop with the second operation menu, which is built on the first pass
// and opens with Print highlighted on every pass. Print calls `print` while the menu is still
// up; Select Printer opens the printer menu over it. Answers the chosen code.
std::int16_t RunOperationPass(menu::MenuUnit& unit, OperationMenus& menus,
                              std::int16_t& printer_code, const std::function<void()>& print);

// True once the menu unit has failed: the cycle can then never reach Quit, and the run should
// end, after showing kMenusFailedMessage, as it ends after Quit.
inline bool MenusFailed(const menu::MenuUnit& unit) { return unit.error; }

}  // namespace app
