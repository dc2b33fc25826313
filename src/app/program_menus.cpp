#include "app/program_menus.h"

#include <array>
#include <vector>

#include "hardcopy/printer_models.h"

namespace app {

namespace {

constexpr std::string_view kFirstMenuHelp =
    "Choose with cursor.  Press Enter key to select or use highlighted letter";

// The letter follows a seven-character prefix in a printer model's menu text.
constexpr std::uint8_t kPrinterHotLetterPosition = 8;

struct OperationItem {
  std::string_view text;
  std::int16_t code;
};

// Starts a vertical, double-framed menu in the standard colours with its help line on row 25.
menu::MenuSystem* StartMenu(menu::MenuUnit& unit, std::uint8_t x1, std::uint8_t y1,
                            std::string_view title) {
  menu::MenuSystem* system = menu::NewMenuSystem(unit, menu::KeySet{}, nullptr);
  menu::AddMenu(unit, x1, y1, kMenuHelpRow, menu::Orientation::kVertical, menu::kDoubleFrame,
                menu::kStandardColours, title);
  return system;
}

void FinishMenu(menu::MenuUnit& unit, menu::MenuSystem* system) {
  menu::EndMenu(unit);
  menu::ResetSelection(unit, system);
}

// The printer models the menu offers, in its order: item n is the n-th.
std::vector<hardcopy::PrinterModel> MenuModels() {
  std::vector<hardcopy::PrinterModel> models;
  for (const hardcopy::PrinterModel& model : hardcopy::PrinterModels()) {
    if (model.letter != 0) models.push_back(model);
  }
  return models;
}

std::int16_t Run(menu::MenuUnit& unit, menu::MenuSystem* system, std::uint8_t& last_key) {
  return static_cast<std::int16_t>(menu::RunMenu(unit, system, last_key));
}

}  // namespace

void BuildFirstOperationMenu(menu::MenuUnit& unit, menu::MenuSystem*& system) {
  system = StartMenu(unit, 1, 1, "Select Operation");
  // The blanks widen the window so that the title fits on its top line.
  menu::AddItem(unit, "Print         ", 1, 1, kPrintCode, kFirstMenuHelp);
  menu::AddItem(unit, "Quit", 2, 1, kQuitCode, kFirstMenuHelp);
  FinishMenu(unit, system);
}

void BuildPrinterMenu(menu::MenuUnit& unit, menu::MenuSystem*& system) {
  system = StartMenu(unit, 25, 5, "Select Printer");
  const std::vector<hardcopy::PrinterModel> models = MenuModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    const auto number = static_cast<std::uint8_t>(i + 1);
    menu::AddItem(unit, models[i].menu_text, number, kPrinterHotLetterPosition, number, "");
  }
  FinishMenu(unit, system);
}

void BuildOperationMenu(menu::MenuUnit& unit, menu::MenuSystem*& system) {
  constexpr std::array<OperationItem, 3> kItems{{
      {"Print", kPrintCode},
      {"Quit", kQuitCode},
      {"Select Printer", kSelectPrinterCode},
  }};
  system = StartMenu(unit, 1, 1, "Select Operation");
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    menu::AddItem(unit, kItems[i].text, static_cast<std::uint8_t>(i + 1), 1, kItems[i].code, "");
  }
  FinishMenu(unit, system);
}

void ChoosePrinter(menu::MenuUnit& unit, menu::MenuSystem* printer_menu,
                   std::int16_t& printer_code) {
  std::uint8_t last_key = 0;
  const std::int16_t code = Run(unit, printer_menu, last_key);
  const std::vector<hardcopy::PrinterModel> models = MenuModels();
  if (code >= 1 && code <= static_cast<std::int16_t>(models.size())) {
    printer_code = models[static_cast<std::size_t>(code - 1)].code;
  }
  menu::CloseMenus(unit, printer_menu, menu::SelectionReset::kKeep);
}

std::int16_t RunFirstOperationPass(menu::MenuUnit& unit, OperationMenus& menus,
                                   std::int16_t& printer_code, const std::function<void()>& print) {
  BuildFirstOperationMenu(unit, menus.first_operation);
  BuildPrinterMenu(unit, menus.printer);
  const std::int16_t code = Run(unit, menus.first_operation, menus.last_key);
  menu::CloseMenus(unit, menus.first_operation, menu::SelectionReset::kKeep);
  if (code == kPrintCode) {
    ChoosePrinter(unit, menus.printer, printer_code);
    print();
  }
  return code;
}

std::int16_t RunOperationPass(menu::MenuUnit& unit, OperationMenus& menus,
                              std::int16_t& printer_code, const std::function<void()>& print) {
  // One system serves every pass, so a long run does not use up the heap; the reset makes each
  // pass open on Print, as a freshly built menu would.
  if (menus.operation == nullptr) {
    BuildOperationMenu(unit, menus.operation);
  } else {
    menu::ResetSelection(unit, menus.operation);
  }
  const std::int16_t code = Run(unit, menus.operation, menus.last_key);
  if (code == kPrintCode) print();
  if (code == kSelectPrinterCode) ChoosePrinter(unit, menus.printer, printer_code);
  menu::CloseMenus(unit, menus.operation, menu::SelectionReset::kKeep);
  return code;
}

}  // namespace app
