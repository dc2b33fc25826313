#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prn/page.h"
#include "prn/render.h"

namespace prn_test {

// A screen picture as rows of '#' (a lit pixel) and '.'.
using Picture = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);

// The Epson dump of `picture` as the plotting program sends it for `printer_code` (-1 to -4
// for ESC K, L, Y, Z; 0 to 7 for ESC * m): ESC 3 24, then per band of 8 rows the graphics
// command, the width bytes, a column byte per pixel column and CR LF; then FF CR LF.
Bytes EpsonDumpStream(const Picture& picture, int printer_code);

// The PCL dump of `picture` at `dots_per_inch`: reset, resolution as 3 characters, column 5,
// raster start at the cursor, one unencoded row per picture row, raster end, two resets.
Bytes PclDumpStream(const Picture& picture, int dots_per_inch);

// The pages an interpreter made, copied, with its result.
struct Rendered {
  std::vector<prn::Page> pages;
  prn::RenderResult result;
};
Rendered RenderEscp(const Bytes& stream, const prn::RenderOptions& options = {});
Rendered RenderPcl(const Bytes& stream, const prn::RenderOptions& options = {});

// The smallest rectangle holding all ink, in pixels; empty (width 0) on a blank page.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;  // one past the last inked column
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};
Box InkBox(const prn::Page& page);

// The page's pixels in [x0, x1) x [y0, y1) as '#' and '.' rows.
Picture Crop(const prn::Page& page, int x0, int y0, int x1, int y1);

}  // namespace prn_test
