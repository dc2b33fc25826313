#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/data_matrix.h"
#include "app/plot_settings.h"
#include "pc/machine.h"
#include "pc/text_file.h"
#include "screen/text_screen.h"

namespace app {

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

  screen::TextScreen screen_;
  DataMatrix data_;
  PlotSettings settings_;
  // Opened by the load and kept open until the run ends.
  pc::TextFile data_file_;
  std::string data_file_name_;
  // Set again at the end of the run.
  std::uint16_t saved_text_mode_ = 0;
};

}  // namespace app
