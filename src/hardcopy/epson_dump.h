#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"

namespace hardcopy {

// The ESC/P bit-image command a printer code selects, without its two width bytes.
struct EpsonGraphicsCommand {
  std::uint8_t bytes[3] = {};
  std::size_t size = 0;
};
// -1..-4 select ESC K, ESC L, ESC Y, ESC Z; 0..7 select ESC * with that mode; others nothing.
std::optional<EpsonGraphicsCommand> EpsonCommandFor(std::int16_t code);

// Copies the current viewport to `channel` as 8-dot ESC/P bit-image bands, one printed line a
// band of 8 rows. A code without a command sends nothing.
void EpsonDump(const ScreenReader& screen, EpsonChannel& channel, std::int16_t code);

// The Epson language of the printer models: the dump in bit-image mode `code`, then the page
// end, which follows every Epson dump, also one whose code sent nothing.
void PrintEpson(const ScreenReader& screen, PrinterChannels& channels, std::int16_t code);

}  // namespace hardcopy
