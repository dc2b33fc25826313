#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/plot_graphics_screen.h"
#include "app/program_menus.h"
#include "hardcopy/output_finishing.h"
#include "hardcopy/printer_channel.h"
#include "menu/menu_system.h"
#include "pc/machine.h"
#include "pc/runtime_keyboard.h"
#include "pc/text_file.h"
#include "plot/graphics.h"
#include "plot/graphics_startup.h"
#include "plot/world_window.h"
#include "records/data_matrix.h"
#include "records/plot_settings.h"
#include "screen/direct_screen.h"
#include "screen/text_screen.h"

namespace app {

// The most characters the file name prompt takes: the line editor's own limit.
inline constexpr std::size_t kFileNameCapacity = 126;

// Runs the program on the machine, from start-up to its end. It never returns normally: the
// run ends by throwing pc::ProgramEnd with the exit status (and a report for a run-time error).
[[noreturn]] void RunProgram(pc::Machine& machine);

// One run of the program and everything it owns for that run.
class Program {
 public:
  explicit Program(pc::Machine& machine);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[noreturn]] void Run();

 private:
  void StartUp();
  // Makes the display drivers and the stroked font that are linked into the program known to
  // the graphics start-up.
  void RegisterGraphicsDrivers();
  void LayOutScreen();
  void AskFileName();
  void LoadData();
  void ShowCounts();
  void AskYVariables();
  void AskXVariable();
  void AskLabels();
  void AskRange(int row, std::string_view prompt, double& low, double& high);
  // The plot on the graphics screen and the menus that print it, until the user quits.
  [[noreturn]] void ShowPlotAndRunMenus();
  // One plot run: the plot, the key that ends it (and the print when the print-mode flag
  // says so), graphics closed.
  void DrawPlot();
  // The end after Quit, or when the menus can no longer work.
  [[noreturn]] void EndAfterMenus();

  // Declared in start-up order: the graphics library, the two printer channels, the text
  // screen services, the menu unit.
  pc::Machine& machine_;
  pc::RunTimeKeyboard keyboard_;
  plot::Graphics graphics_;
  hardcopy::PrinterChannels channels_;
  screen::TextScreen screen_;
  screen::DirectScreen direct_screen_;
  menu::MenuUnit menu_unit_;
  OperationMenus menus_;

  plot::GraphicsState graphics_state_;
  plot::WorldWindows windows_;
  std::uint8_t print_mode_ = hardcopy::print_mode::kDisplayOnly;
  std::int16_t printer_code_ = 0;
  records::DataMatrix data_;
  records::PlotSettings settings_;
  // Opened by the load and kept open until the run ends.
  pc::TextFile data_file_;
  std::string data_file_name_;
  // Set again at the end of the run.
  std::uint16_t saved_text_mode_ = 0;
};

}  // namespace app
