#include "hardcopy/epson_dump.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hardcopy {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
// ESC 3 24: line spacing 24/216 inch, one band of 8 dots at the 1/72-inch pin pitch, so the
// bands touch without gaps.
constexpr std::uint8_t kBandLineSpacing[] = {kEscape, '3', 24};
constexpr int kBandRows = 8;
constexpr std::uint8_t kFormFeed = 0x0C;

// The 8 x 8 block of pixels whose rows are row[0], row[stride], ... (8 pixels a byte, the
// leftmost in the most significant bit), turned so that byte k of the result (from the most
// significant) is pixel column k with the top row in its most significant bit: the column
// bytes of a band. The three exchange steps swap ever larger sub-blocks across the diagonal.
std::uint64_t TransposeBits(const std::uint8_t* row, int stride) {
  std::uint64_t x = 0;
  for (int j = 0; j < 8; ++j) x = x << 8 | row[j * stride];
  std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  x ^= t ^ (t << 28);
  return x;
}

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

  // The band's rows are read from the screen before its columns are built, 8 pixels a byte.
  const int row_bytes = (width + 7) / 8;
  std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandRows * row_bytes));
  for (int band_top = 0; band_top <= last_row; band_top += kBandRows) {
    Write(channel, std::span<const std::uint8_t>(band_header, header_size));
    // Only the final band can be short; its missing rows leave the low bits 0.
    const int rows = band_top + kBandRows - 1 <= last_row ? kBandRows : last_row - band_top + 1;
    std::fill(band.begin(), band.end(), 0);
    for (int j = 0; j < rows; ++j) {
      screen.ReadInkBits(band_top + j, row_bytes, band.data() + j * row_bytes);
    }
    for (int byte = 0; byte < row_bytes; ++byte) {
      const std::uint64_t columns = TransposeBits(band.data() + byte, row_bytes);
      for (int k = 0; k < 8 && 8 * byte + k < width; ++k) {
        // Each column byte is a write of its own: it reaches the port before the next is sent.
        WriteByte(channel, static_cast<std::uint8_t>(columns >> (56 - 8 * k)));
      }
    }
    WriteLineEnd(channel);
  }
}

void PrintEpson(const ScreenReader& screen, PrinterChannels& channels, std::int16_t code) {
  EpsonDump(screen, channels.epson, code);
  static constexpr std::uint8_t kPageEnd[] = {kFormFeed};
  WriteLineEnd(channels.epson, kPageEnd);
}

}  // namespace hardcopy
