/*
 * Surrounds a plot with its keyboard pauses and sends the finished screen to the printer.
 * PrintScreen looks the printer code up and calls the print function of that model's language with
 * the model's own parameter, while FinishOutput runs the wait, the optional print and the closing
 * of graphics in that order.
 */
#include "hardcopy/output_finishing.h"

#include <optional>
#include <string>
#include <string_view>

#include "hardcopy/printer_models.h"

namespace hardcopy {
namespace {

void WriteConsoleLine(pc::TextDevice& console, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  console.Write(line);
  console.Flush();
}

}  // namespace

void ShowInstructions(pc::Machine& machine, pc::RunTimeKeyboard& keyboard,
                      std::uint8_t print_mode) {
  pc::TextDevice& console = machine.console();
  WriteConsoleLine(console, "");
  WriteConsoleLine(console, "1.  Press any key to display graphics output");
  WriteConsoleLine(console, "2.  After output is displayed, press any key to continue");
  if (print_mode == print_mode::kPrint) {
    WriteConsoleLine(console, "    and print the output. ");
    WriteConsoleLine(console, "");
    WriteConsoleLine(console, "           Adjust your printer");
  }
  keyboard.WaitForKey();
}

void PrintScreen(const ScreenReader& screen, PrinterChannels& channels, std::int16_t printer_code) {
  if (const std::optional<PrinterModel> model = PrinterModelFor(printer_code)) {
    model->language->print(screen, channels, model->parameter);
  }
}

void FinishOutput(pc::RunTimeKeyboard& keyboard, PrinterChannels& channels, GraphicsScreen& screen,
                  std::uint8_t print_mode, std::int16_t printer_code) {
  keyboard.WaitForKey();
  if (print_mode == print_mode::kPrint) {
    // The dump reads its pixels back from the screen, so it has to come before CloseGraph.
    // EndPrint follows even when the code selected no model.
    PrintScreen(screen, channels, printer_code);
    EndPrint(channels);
  }
  screen.CloseGraph();
}

}  // namespace hardcopy
