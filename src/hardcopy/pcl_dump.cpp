/*
 * Prints the viewport as one PCL page. PclDump sends the reset and setup commands, one record per
 * pixel row, then the raster end and the closing resets, in that order. PclRaster carries the row
 * header and a reusable buffer from row to row, so PclRow only has to append fresh pixels.
 */
#include "hardcopy/pcl_dump.h"

#include <cstdio>
#include <string_view>

namespace hardcopy {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kPrinterReset[] = {kEscape, 'E'};                    // ESC E
constexpr std::uint8_t kCursorToColumn5[] = {kEscape, '&', 'a', '5', 'C'};  // ESC & a 5 C
constexpr std::uint8_t kStartRaster[] = {kEscape, '*', 'r', '1', 'A'};      // at the cursor
constexpr std::uint8_t kEndRaster[] = {kEscape, '*', 'r', 'B'};

std::vector<std::uint8_t> Command(std::string_view prefix, std::string_view value, char end) {
  std::vector<std::uint8_t> bytes{kEscape};
  for (const char c : prefix) bytes.push_back(static_cast<std::uint8_t>(c));
  for (const char c : value) bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.push_back(static_cast<std::uint8_t>(end));
  return bytes;
}

}  // namespace

std::string ResolutionText(std::int16_t dots_per_inch) {
  // 75 becomes " 75" and 300 stays as it is; even -32768 fits, with six characters and the
  // terminator.
  char text[8];
  std::snprintf(text, sizeof text, "%3d", dots_per_inch);
  return text;
}

int PclRowLength(int width) {
  if (width < 7) return 1;
  // A width of 640 gives 633 / 8 + 1 = 80 bytes; 644 also gives 80, dropping the last 4 pixels.
  return (width - 7) / 8 + 1;
}

void PclRow(PclRaster& raster, int y) {
  raster.record.assign(raster.row_header.begin(), raster.row_header.end());
  // Eight pixels a byte: a width of 8k + 7 reads the column just right of the viewport.
  const std::size_t header_size = raster.record.size();
  raster.record.resize(header_size + static_cast<std::size_t>(raster.row_length));
  raster.screen.ReadInkBits(y, raster.row_length, raster.record.data() + header_size);
  Write(raster.channel, raster.record);
}

void PclDump(const ScreenReader& screen, LaserChannel& channel, std::int16_t dots_per_inch) {
  const std::vector<std::uint8_t> resolution =
      Command("*t", ResolutionText(dots_per_inch), 'R');  // ESC * t nnn R
  const Viewport viewport = screen.GetViewport();
  const auto width = static_cast<std::uint16_t>(viewport.right - viewport.left + 1);
  // Corners are inclusive, so rows 0 to 199 give last_row 199 and 200 passes of the loop below.
  const auto last_row = static_cast<std::uint16_t>(viewport.bottom - viewport.top);

  Write(channel, kPrinterReset);
  Write(channel, resolution);
  Write(channel, kCursorToColumn5);
  Write(channel, kStartRaster);

  PclRaster raster{screen, channel, PclRowLength(width), {}, {}};
  // The count in this header must equal the bytes PclRow appends, or the printer would take pixels
  // for commands or commands for pixels.
  raster.row_header = Command("*b", std::to_string(raster.row_length), 'W');  // transfer row
  raster.record.reserve(raster.row_header.size() + static_cast<std::size_t>(raster.row_length));
  for (int y = 0; y <= last_row; ++y) PclRow(raster, y);

  Write(channel, kEndRaster);
  Write(channel, kPrinterReset);  // ejects the page
  Write(channel, kPrinterReset);
}

void PrintPcl(const ScreenReader& screen, PrinterChannels& channels, std::int16_t dots_per_inch) {
  PclDump(screen, channels.laser, dots_per_inch);
}

}  // namespace hardcopy
