#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"

namespace hardcopy {

// What PclDump prepares once for all rows of a page.
struct PclRaster {
  const ScreenReader& screen;
  LaserChannel& channel;
  int row_length = 0;                    // bytes of raster data per row
  std::vector<std::uint8_t> row_header;  // ESC * b <row_length> W
  std::vector<std::uint8_t> record;      // the row record being built, reused row after row
};

// The resolution as the raster resolution command carries it: right-aligned in 3 characters.
std::string ResolutionText(std::int16_t dots_per_inch);
// Bytes per raster row for a viewport `width` pixels wide: (width + 1) div 8, so the pixels of
// a last partial byte are dropped, except that a width of 8k + 7 reads one column past the
// viewport. Viewports narrower than 7 pixels get one byte.
int PclRowLength(int width);

// Builds the record of raster row `y` (relative to the viewport) and sends it as one write.
void PclRow(PclRaster& raster, int y);

// Copies the current viewport to `channel` as one page of unencoded PCL raster graphics at
// `dots_per_inch`, and ejects the page.
void PclDump(const ScreenReader& screen, LaserChannel& channel, std::int16_t dots_per_inch);

// The PCL language of the printer models: the dump at `dots_per_inch`.
void PrintPcl(const ScreenReader& screen, PrinterChannels& channels, std::int16_t dots_per_inch);

}  // namespace hardcopy
