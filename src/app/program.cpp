/*
 * Drives one run from start-up to exit: it loads a data file, asks for the plot's settings, draws
 * the plot and then loops over the menus that print it. The answers collect in settings_ and the
 * cases in data_, and DrawPlot hands both to the plot, so loading and prompting must come first.
 * Each prompt repeats until its entry is accepted, except the labels, which are taken as typed.
 * print_mode_ tells each drawing whether it is also printed. The run ends through pc::Halt, which
 * throws, so nothing after such a call runs.
 */
#include "app/program.h"

#include <string>

#include "app/automatic_ranges.h"
#include "app/data_loader.h"
#include "app/entries.h"
#include "app/entry_scan.h"
#include "app/file_exists.h"
#include "app/number_syntax.h"
#include "app/prompt_layout.h"
#include "app/report_error.h"
#include "pc/program_end.h"
#include "plot/scatter_plot.h"

namespace app {

namespace {

constexpr std::string_view kTitle = "KELVORAN High Resolution Scatter Plot (Version 1.1)";
constexpr int kSeparatorDashes = 36;

constexpr std::string_view kNoFileName =
    "-> Program terminated.  Please try again with a file name.";
constexpr std::string_view kNoSuchFile = "-> File does not exist.  Enter a correct file name.";
constexpr std::string_view kNoCases = "-> The data file holds no cases.  Nothing to plot.";

// Variables count from 1, so the 0 that the prompts put in a slot before reading is refused as
// well.
bool IsVariableNumber(int number, const records::DataMatrix& data) {
  return number >= 1 && number <= data.VariableCount;
}

}  // namespace

void RunProgram(pc::Machine& machine) {
  Program program(machine);
  program.Run();
}

// Members are built in their declaration order, which must keep screen_ before direct_screen_ and
// both before menu_unit_, since each is passed to the next.
Program::Program(pc::Machine& machine)
    : machine_(machine),
      keyboard_(machine),
      graphics_(machine),
      screen_(machine),
      direct_screen_(screen_),
      menu_unit_(screen_, direct_screen_) {}

// The load comes before the variable prompts because they check entries against
// data_.VariableCount. Automatic ranges come last, once the variables are chosen and both range
// prompts have left their bounds typed or unset.
void Program::Run() {
  StartUp();
  AskFileName();
  LoadData();
  ShowCounts();
  AskYVariables();
  AskXVariable();
  AskLabels();
  AskRange(kVerticalRangeRow, "Vertical Range (low high)  :  ", settings_.VerticalLow,
           settings_.VerticalHigh);
  AskRange(kHorizontalRangeRow, "Horizontal Range (low high):  ", settings_.HorizontalLow,
           settings_.HorizontalHigh);
  FillAutomaticRanges(data_, settings_);
  ShowPlotAndRunMenus();
}

void Program::StartUp() {
  hardcopy::SetUpPrinterChannels(channels_, machine_);
  screen_.InitScreen();
  RegisterGraphicsDrivers();
  // Read after InitScreen and before any graphics; EndAfterMenus sets this mode again.
  saved_text_mode_ = screen_.state().mode_word;
  LayOutScreen();
}

void Program::RegisterGraphicsDrivers() {
  plot::RegisterLinkedGraphics({machine_, keyboard_, graphics_});
}

void Program::LayOutScreen() {
  screen_.ClearWindow();
  screen_.MoveCursor(kTitleColumn, kTitleRow);
  screen_.WriteLine(kTitle);
  screen_.MoveCursor(1, kSeparatorRow);
  const std::string dashes(kSeparatorDashes, '-');
  // 36 dashes, the 8 letters of "Messages" and 36 dashes fill the 80 columns exactly.
  screen_.Write(dashes + "Messages" + dashes);
}

void Program::AskFileName() {
  for (;;) {
    screen_.MoveCursor(1, kFileNameRow);
    screen_.Write("Enter KELVORAN DATA file name:  ");
    screen_.ClearEntryLine();
    data_file_name_ = screen_.ReadLine(kFileNameCapacity);
    // An empty entry is the way out of this prompt: the call does not return, and the run ends
    // with status 0.
    if (data_file_name_.empty()) EndWithMessage(screen_, kNoFileName);
    if (FileExists(machine_.HostFileName(data_file_name_))) return;
    ReportError(screen_, kNoSuchFile);
  }
}

// The wait callback must be set before LoadDataFile starts reading, or a silent pipe would be
// waited for without it.
void Program::LoadData() {
  // A file that has no bytes yet (a pipe whose writer is silent) is waited for with the
  // keyboard still read, and Ctrl-Break ends the run meanwhile.
  data_file_.WaitWith([this](int fd) {
    machine_.WaitForFile(fd);
    screen_.BreakCheck();
  });
  LoadDataFile(screen_, data_file_, machine_.HostFileName(data_file_name_), data_);
}

void Program::ShowCounts() {
  screen_.MoveCursor(kCountsColumn, kCountsRow);
  screen_.Write("File contains");
  screen_.MoveCursor(kCountsColumn, kCountsRow + 1);
  screen_.Write("   No. vars :  ");
  screen_.WriteNumber(data_.VariableCount);
  screen_.MoveCursor(kCountsColumn, kCountsRow + 2);
  screen_.Write("   No. cases:  ");
  screen_.WriteNumber(data_.CaseCount);
  // A file of only its identifier line has no variable to choose.
  if (data_.CaseCount == 0) EndWithMessage(screen_, kNoCases, kDataFaultStatus);
}

void Program::AskYVariables() {
  bool accepted;
  do {
    accepted = true;
    // Slots 1 to 4 are cleared on each attempt, so a shorter second entry keeps no number from a
    // refused one.
    for (int slot = 1; slot <= 4; ++slot) settings_.YVariables[static_cast<std::size_t>(slot)] = 0;
    screen_.MoveCursor(1, kYVariablesRow);
    screen_.Write("Y variables:  ");
    screen_.ClearEntryLine();
    if (!ReadYVariables(screen_, settings_)) {
      accepted = false;
      continue;
    }
    // The check goes on after a bad number, so each one gets its own message. With 5 variables in
    // the file, the numbers 2, 7 and 9 give two messages, and then the whole list is asked for
    // again.
    for (int slot = 1; slot <= settings_.YCount; ++slot) {
      if (!IsVariableNumber(settings_.YVariables[static_cast<std::size_t>(slot)], data_)) {
        ReportError(screen_, kInvalidVariableNumber);
        accepted = false;
      }
    }
  } while (!accepted);
}

void Program::AskXVariable() {
  for (;;) {
    settings_.XVariable = 0;
    screen_.MoveCursor(1, kXVariableRow);
    screen_.Write("X variable :  ");
    screen_.ClearEntryLine();
    const auto number = ScanXVariable(screen_.ReadLine(kXEntryCapacity));
    if (!number) {
      ReportError(screen_, kInvalidValue);
      continue;
    }
    // Narrowing must come before the check and must not wrap: 70000 becomes 32767, where a plain
    // cast would give 4464, a number that could pass as valid.
    settings_.XVariable = SaturateToInt16(*number);
    if (IsVariableNumber(settings_.XVariable, data_)) return;
    ReportError(screen_, kInvalidVariableNumber);
  }
}

void Program::AskLabels() {
  screen_.MoveCursor(1, kVerticalLabelRow);
  screen_.Write("Vertical Label  :  ");
  settings_.VerticalLabel = screen_.ReadLine(kLabelCapacity);
  screen_.MoveCursor(1, kHorizontalLabelRow);
  screen_.Write("Horizontal Label:  ");
  settings_.HorizontalLabel = screen_.ReadLine(kLabelCapacity);
  screen_.MoveCursor(1, kTitleEntryRow);
  screen_.Write("Title:  ");
  settings_.Title = screen_.ReadLine(kLabelCapacity);
  // The lengths fit 16 bits because ReadLine is given kLabelCapacity as its limit. An empty label
  // is accepted and has length 0.
  settings_.VerticalLabelLength = static_cast<std::int16_t>(settings_.VerticalLabel.size());
  settings_.HorizontalLabelLength = static_cast<std::int16_t>(settings_.HorizontalLabel.size());
  settings_.TitleLength = static_cast<std::int16_t>(settings_.Title.size());
}

void Program::AskRange(int row, std::string_view prompt, double& low, double& high) {
  bool accepted;
  do {
    // Both bounds are unset before each attempt, so half of a refused entry cannot survive into
    // the next. CheckRange runs only when ReadRange has succeeded.
    low = records::kUnsetBound;
    high = records::kUnsetBound;
    screen_.MoveCursor(1, row);
    screen_.Write(prompt);
    screen_.ClearEntryLine();
    accepted = ReadRange(screen_, low, high) && CheckRange(screen_, low, high);
  } while (!accepted);
}

void Program::DrawPlot() {
  // A spooler lists the print by the plot's title, or by the data file's name without it.
  const bool untitled = settings_.Title.find_first_not_of(' ') == std::string::npos;
  // For a blank title the folder part is cut off: "data/run1.dat" gives "run1.dat". Without a
  // separator find_last_of answers npos, and npos + 1 wraps to 0, which keeps the whole name.
  machine_.NamePrintJob(untitled ? data_file_name_.substr(data_file_name_.find_last_of("/\\") + 1)
                                 : settings_.Title);
  plot::PlotRun run{{machine_, keyboard_, graphics_}, graphics_state_, windows_, data_, settings_};
  // The callback reads print_mode_ and printer_code_ through `this` when it is called, so the
  // values the menus set just before DrawPlot are the ones used.
  plot::DrawScatterPlot(
      run, [this] { FinishOutput(keyboard_, channels_, graphics_, print_mode_, printer_code_); });
}

void Program::ShowPlotAndRunMenus() {
  print_mode_ = hardcopy::print_mode::kDisplayOnly;
  screen_.ClearWindow();
  hardcopy::ShowInstructions(machine_, keyboard_, print_mode_);
  DrawPlot();
  graphics_.RestoreCrtMode();

  // Print in the first menu always passes through the printer menu first. Its instructions
  // are shown while the flag still says display only, so their printing lines are left out.
  const std::int16_t first = RunFirstOperationPass(menu_unit_, menus_, printer_code_, [this] {
    hardcopy::ShowInstructions(machine_, keyboard_, print_mode_);
    print_mode_ = hardcopy::print_mode::kPrint;
    DrawPlot();
    // Put back after each print, so the flag says print only while a print is under way.
    print_mode_ = hardcopy::print_mode::kDisplayOnly;
  });
  graphics_.RestoreCrtMode();
  // If the menus failed, `first` is 0 instead; the loop below is then skipped and EndAfterMenus
  // reports the failure.
  if (first == kQuitCode) pc::Halt(0);

  std::int16_t code = 0;
  // Code 0 belongs to no menu item, so the first pass runs unless the menus have already failed.
  while (code != kQuitCode && !MenusFailed(menu_unit_)) {
    code = RunOperationPass(menu_unit_, menus_, printer_code_, [this] {
      // Here the flag is set before the instructions, so that their printing lines are shown,
      // unlike in the first pass.
      print_mode_ = hardcopy::print_mode::kPrint;
      hardcopy::ShowInstructions(machine_, keyboard_, print_mode_);
      DrawPlot();
      print_mode_ = hardcopy::print_mode::kDisplayOnly;
      // Text mode must return inside the callback, because RunOperationPass closes its menu only
      // after the print. The first pass closes its menu before printing, so there the restore can
      // follow the call.
      graphics_.RestoreCrtMode();
    });
  }
  EndAfterMenus();
}

void Program::EndAfterMenus() {
  // With the menu unit out of memory every menu answers 0 and Quit can never be chosen.
  if (MenusFailed(menu_unit_)) {
    // The message is shown before the text mode is set again, and its text also goes with the end
    // of the run.
    ReportError(screen_, kMenusFailedMessage);
    screen_.SetTextMode(saved_text_mode_);
    pc::Halt(0, LastWord(kMenusFailedMessage));
  }
  screen_.SetTextMode(saved_text_mode_);
  pc::Halt(0);
}

}  // namespace app
