#pragma once

#include <cstdint>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"
#include "pc/machine.h"
#include "pc/runtime_keyboard.h"

namespace hardcopy {

// Values of the print-mode flag.
namespace print_mode {
constexpr std::uint8_t kPrint = 0;        // the plot is shown and then printed
constexpr std::uint8_t kDisplayOnly = 1;  // the plot is only shown
}  // namespace print_mode

// Tells the user, on the standard output, how to go on from the plot, then waits for a key.
void ShowInstructions(pc::Machine& machine, pc::RunTimeKeyboard& keyboard, std::uint8_t print_mode);

// Sends the screen to the printer model `printer_code` selects (printer_models.h): an Epson
// dump and the page end, a PCL page, or nothing.
void PrintScreen(const ScreenReader& screen, PrinterChannels& channels, std::int16_t printer_code);

// The last step of a plot: waits for a key, prints when the print-mode flag says so, and closes
// graphics. A printer failure ends the run with graphics still open.
void FinishOutput(pc::RunTimeKeyboard& keyboard, PrinterChannels& channels, GraphicsScreen& screen,
                  std::uint8_t print_mode, std::int16_t printer_code);

}  // namespace hardcopy
