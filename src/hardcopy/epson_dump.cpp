#include "hardcopy/epson_dump.h"

#include <cstdint>
#include <vector>

namespace hardcopy {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
// ESC 3 24: line spacing 24/216 inch, one band of 8 dots at the 1/72-inch pin pitch, so the
// bands touch without gaps.
constexpr std::uint8_t kBandLineSpacing[] = {kEscape, '3', 24};
constexpr int kBandRows = 8;
// The top row of a band fires the top pin, the most significant bit of a column byte.
constexpr std::uint8_t kTopPin = 0x80;

}  // namespace

std::optional<EpsonGraphicsCommand> EpsonCommandFor(std::int16_t code) {
  switch (code) {
    case -1:
      return EpsonGraphicsCommand{{kEscape, 'K'}, 2};  // single density
    case -2:
      return EpsonGraphicsCommand{{kEscape, 'L'}, 2};  // double density
    case -3:
      return EpsonGraphicsCommand{{kEscape, 'Y'}, 2};  // double speed, double density
    case -4:
      return EpsonGraphicsCommand{{kEscape, 'Z'}, 2};  // quadruple density
    default:
      break;
  }
  if (code >= 0 && code <= 7) {
    return EpsonGraphicsCommand{{kEscape, '*', static_cast<std::uint8_t>(code)}, 3};  // ESC * m
  }
  return std::nullopt;
}

void EpsonDump(const ScreenReader& screen, EpsonChannel& channel, std::int16_t code) {
  const std::optional<EpsonGraphicsCommand> command = EpsonCommandFor(code);
  if (!command) return;
  const Viewport viewport = screen.GetViewport();
  // Both sizes are 16-bit unsigned on the wire and in the band loop.
  const auto width = static_cast<std::uint16_t>(viewport.right - viewport.left + 1);
  const auto last_row = static_cast<std::uint16_t>(viewport.bottom - viewport.top);

  Write(channel, kBandLineSpacing);

  // The command announces exactly `width` column bytes, low byte first.
  std::uint8_t band_header[5];
  std::size_t header_size = 0;
  for (std::size_t i = 0; i < command->size; ++i) band_header[header_size++] = command->bytes[i];
  band_header[header_size++] = static_cast<std::uint8_t>(width & 0xFF);
  band_header[header_size++] = static_cast<std::uint8_t>(width >> 8);

  // The band's rows are read from the screen in one go before its columns are built.
  std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandRows) * width);
  for (int band_top = 0; band_top <= last_row; band_top += kBandRows) {
    Write(channel, std::span<const std::uint8_t>(band_header, header_size));
    // Only the final band can be short; its missing rows leave the low bits 0.
    const int rows = band_top + kBandRows - 1 <= last_row ? kBandRows : last_row - band_top + 1;
    for (int j = 0; j < rows; ++j) {
      screen.ReadInkRow(band_top + j, width, band.data() + static_cast<std::size_t>(j) * width);
    }
    for (int x = 0; x < width; ++x) {
      std::uint8_t column = 0;
      for (int j = 0; j < rows; ++j) {
        if (band[static_cast<std::size_t>(j) * width + static_cast<std::size_t>(x)] != 0) {
          column |= static_cast<std::uint8_t>(kTopPin >> j);
        }
      }
      // Each column byte is a write of its own: it reaches the port before the next is read.
      WriteByte(channel, column);
    }
    WriteLineEnd(channel);
  }
}

}  // namespace hardcopy
