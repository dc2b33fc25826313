#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "virtual_printer/page.h"
#include "virtual_printer/print_jobs.h"
#include "virtual_printer/render.h"
#include "virtual_printer/stream_format.h"

namespace prn_test {

// A screen picture as rows of '#' (a lit pixel) and '.'.
using Picture = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);

// Pieces of hand-made printer streams: an escape sequence, a byte.
std::string Esc(const std::string& rest);
std::string Byte(int value);
// An Epson bit-image command of ESC K with the given column bytes.
std::string SingleDensity(const std::string& columns);
// An Epson page of one dot, 5 bytes long: ESC K with one column, its top pin.
std::string TopPinDot();
// One unencoded PCL raster row.
std::string Row(const std::string& bytes);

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
Rendered RenderAs(prn::StreamFormat format, const Bytes& stream,
                  const prn::RenderOptions& options = {});
Rendered RenderEscp(const Bytes& stream, const prn::RenderOptions& options = {});
Rendered RenderPcl(const Bytes& stream, const prn::RenderOptions& options = {});

// The pages of a capture played job by job in the languages told from it, with its result.
struct RenderedCapture {
  std::vector<prn::Page> pages;
  prn::CaptureResult result;
};
RenderedCapture RenderCapture(const Bytes& capture, const prn::RenderOptions& options = {});

// A dump's picture of `rows` x `columns` read back from its page, one sample at the centre of
// each dot. The Epson printer puts column 0 of the print line and the first line 1/4 inch from
// the sheet's left and top edges (the dump starting `feed_inch` below it), the columns
// 1/`dots_per_inch` and the rows 1/72 inch (the pin pitch) apart, and a dot's centre half a pin
// pitch right of and below its place.
Picture ReadEpsonDots(const prn::Page& page, std::size_t rows, std::size_t columns,
                      int dots_per_inch, double feed_inch = 0);
// The PCL dump's raster at `dots_per_inch` starts where the printer puts it: the cursor at the
// left edge of the logical page (1/4 inch in on Letter and the test sheets) and 3/4 of a 1/6
// inch line below the 1/2 inch top margin; column 5 of 1/10 inch moves it half an inch right.
// The raster starts on the engine's 300 dpi grid, the nearest dot to 0.625 inch being dot 188.
Picture ReadPclDots(const prn::Page& page, std::size_t rows, std::size_t columns,
                    int dots_per_inch);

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
