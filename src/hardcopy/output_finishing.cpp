#include "hardcopy/output_finishing.h"

#include <string>
#include <string_view>

#include "hardcopy/epson_dump.h"
#include "hardcopy/pcl_dump.h"

namespace hardcopy {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;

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
  if (printer_code < 7) {
    EpsonDump(screen, channels.epson, printer_code);
    // The page end follows every Epson dump, also one whose code sent nothing.
    static constexpr std::uint8_t kPageEnd[] = {kFormFeed};
    WriteLineEnd(channels.epson, kPageEnd);
    return;
  }
  switch (printer_code) {
    case 9:
      PclDump(screen, channels.laser, 75);
      break;
    case 10:
      PclDump(screen, channels.laser, 100);
      break;
    case 11:
      PclDump(screen, channels.laser, 150);
      break;
    case 12:
      PclDump(screen, channels.laser, 300);
      break;
    default:
      break;  // 7, 8 and codes above 12 print nothing
  }
}

void FinishOutput(pc::RunTimeKeyboard& keyboard, PrinterChannels& channels, GraphicsScreen& screen,
                  std::uint8_t print_mode, std::int16_t printer_code) {
  keyboard.WaitForKey();
  if (print_mode == print_mode::kPrint) {
    PrintScreen(screen, channels, printer_code);
    EndPrint(channels);
  }
  screen.CloseGraph();
}

}  // namespace hardcopy
