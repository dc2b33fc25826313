/*
 * Builds printer streams from pictures, runs them through the interpreters, and turns the
 * resulting pages back into pictures that tests can compare. The two dump builders and the two dot
 * readers are pairs: each reader repeats the margins and pitches that its builder's commands
 * produce, so a change to one side needs the same change to the other. The small string helpers
 * assemble streams by hand, and InkBox and Crop look at raw page pixels instead of dots.
 */
#include "prn_test_support.h"

#include <cassert>
#include <functional>
#include <optional>

#include "virtual_printer/stream_format.h"

namespace prn_test {
namespace {

// Anything outside the picture is unlit, which pads a last band of fewer than 8 rows: a 10-row
// picture has six blank rows in its second band.
bool Lit(const Picture& picture, std::size_t x, std::size_t y) {
  return y < picture.size() && x < picture[y].size() && picture[y][x] == '#';
}

void Append(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A place on the sheet in inches from its left and top edges.
struct Spot {
  double x_inch;
  double y_inch;
};

Picture ReadDots(const prn::Page& page, std::size_t rows, std::size_t columns,
                 const std::function<Spot(std::size_t column, std::size_t row)>& centre) {
  const double scale = page.dots_per_inch();
  Picture picture;
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line;
    for (std::size_t column = 0; column < columns; ++column) {
      const Spot spot = centre(column, row);
      // Truncation picks the pixel that holds the point: 0.755 inch at 300 dpi is 226.5, so pixel
      // 226.
      line += page.Ink(static_cast<int>(spot.x_inch * scale), static_cast<int>(spot.y_inch * scale))
                  ? '#'
                  : '.';
    }
    picture.push_back(line);
  }
  return picture;
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Codes -1 to -4 select ESC K, L, Y and Z; 0 to 7 become the mode byte of ESC *. An empty picture
// gives only the line spacing and the page end.
Bytes EpsonDumpStream(const Picture& picture, int printer_code) {
  assert(printer_code >= -4 && printer_code <= 7);
  const std::size_t width = picture.empty() ? 0 : picture[0].size();
  // ESC 3 24 sets 24/216 inch, exactly 8 pins of 1/72 inch, so each band's LF makes the next one
  // adjoin it.
  Bytes stream = {0x1B, 0x33, 24};
  for (std::size_t y0 = 0; y0 < picture.size(); y0 += 8) {
    stream.push_back(0x1B);
    if (printer_code < 0) {
      stream.push_back(static_cast<std::uint8_t>("KLYZ"[-printer_code - 1]));
    } else {
      stream.push_back('*');
      stream.push_back(static_cast<std::uint8_t>(printer_code));
    }
    // The column count goes low byte first: 632 is sent as 120, 2.
    stream.push_back(static_cast<std::uint8_t>(width % 256));
    stream.push_back(static_cast<std::uint8_t>(width / 256));
    for (std::size_t x = 0; x < width; ++x) {
      std::uint8_t column = 0;
      for (std::size_t j = 0; j < 8; ++j) {
        // The top pin is the high bit.
        if (Lit(picture, x, y0 + j)) column = static_cast<std::uint8_t>(column | (0x80 >> j));
      }
      stream.push_back(column);
    }
    Append(stream, "\r\n");
  }
  Append(stream, "\f\r\n");
  return stream;
}

Bytes PclDumpStream(const Picture& picture, int dots_per_inch) {
  const std::size_t width = picture.empty() ? 0 : picture[0].size();
  // 632 pixels give 79 bytes and 16 give 2; a width that is a multiple of 8 keeps every pixel.
  const std::size_t row_bytes = (width + 1) / 8;
  std::string resolution = std::to_string(dots_per_inch);
  // Right-aligns the number in three places, 75 becoming " 75". It must not exceed three digits,
  // because the unsigned difference would wrap.
  resolution.insert(0, 3 - resolution.size(), ' ');
  Bytes stream;
  // The literal is split after \x1B because E is a hex digit and would be taken into the escape.
  Append(stream,
         "\x1B"
         "E\x1B*t" +
             resolution + "R\x1B&a5C\x1B*r1A");
  for (std::size_t y = 0; y < picture.size(); ++y) {
    Append(stream, "\x1B*b" + std::to_string(row_bytes) + "W");
    for (std::size_t i = 0; i < row_bytes; ++i) {
      std::uint8_t byte = 0;
      for (std::size_t j = 0; j < 8; ++j) {
        if (Lit(picture, 8 * i + j, y)) byte = static_cast<std::uint8_t>(byte | (0x80 >> j));
      }
      stream.push_back(byte);
    }
  }
  Append(stream,
         "\x1B*rB\x1B"
         "E\x1B"
         "E");
  return stream;
}

std::string Esc(const std::string& rest) { return "\x1B" + rest; }
// Byte(0) is a string of one zero byte, which a literal turned into a string would lose.
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

std::string SingleDensity(const std::string& columns) {
  return Esc("K") + Byte(static_cast<int>(columns.size() % 256)) +
         Byte(static_cast<int>(columns.size() / 256)) + columns;
}

std::string TopPinDot() { return SingleDensity(Byte(0x80)); }

// The count comes from the string's size, so data with zero bytes must be passed with an explicit
// length.
std::string Row(const std::string& bytes) {
  return Esc("*b" + std::to_string(bytes.size()) + "W") + bytes;
}

Rendered RenderAs(prn::StreamFormat format, const Bytes& stream,
                  const prn::RenderOptions& options) {
  Rendered rendered;
  const prn::PageSink sink = [&](const prn::Page& page) {
    // The page is copied, so tests can examine it after the interpreter has finished.
    rendered.pages.push_back(page);
    return true;
  };
  rendered.result = prn::Interpret(format, stream, options, sink);
  return rendered;
}

Rendered RenderEscp(const Bytes& stream, const prn::RenderOptions& options) {
  return RenderAs(prn::StreamFormat::kEscp, stream, options);
}

Rendered RenderPcl(const Bytes& stream, const prn::RenderOptions& options) {
  return RenderAs(prn::StreamFormat::kPcl, stream, options);
}

RenderedCapture RenderCapture(const Bytes& capture, const prn::RenderOptions& options) {
  RenderedCapture rendered;
  const prn::PageSink sink = [&](const prn::Page& page) {
    rendered.pages.push_back(page);
    return true;
  };
  // With no language given, the interpreter works out from the capture which printer each stretch
  // is for.
  rendered.result = prn::InterpretCapture(std::nullopt, capture, options, sink);
  return rendered;
}

// The bands adjoin, so row / 72 holds across them: row 8 lies 8/72 inch below row 0. Half a pin
// moves the sample from a dot's edge to its centre, and feed_inch shifts the rows alone.
Picture ReadEpsonDots(const prn::Page& page, std::size_t rows, std::size_t columns,
                      int dots_per_inch, double feed_inch) {
  constexpr double kMarginInch = 0.25;
  constexpr double kHalfPinInch = 1.0 / 144;
  return ReadDots(page, rows, columns, [&](std::size_t column, std::size_t row) {
    return Spot{kMarginInch + static_cast<double>(column) / dots_per_inch + kHalfPinInch,
                kMarginInch + feed_inch + static_cast<double>(row) / 72 + kHalfPinInch};
  });
}

// The left edge is the logical page's 0.25 inch plus the dump's 5 columns; the top is dot 188 of a
// 300 dpi page. At 100 dpi the first dot covers pixels 225 to 227 there and is sampled at 226.
Picture ReadPclDots(const prn::Page& page, std::size_t rows, std::size_t columns,
                    int dots_per_inch) {
  constexpr double kDumpLeftInch = 0.25 + 0.5;
  constexpr double kDumpTopInch = 188.0 / 300;
  return ReadDots(page, rows, columns, [&](std::size_t column, std::size_t row) {
    return Spot{kDumpLeftInch + (static_cast<double>(column) + 0.5) / dots_per_inch,
                kDumpTopInch + (static_cast<double>(row) + 0.5) / dots_per_inch};
  });
}

// Starts inside out, so the first inked pixel sets all four edges. Right and bottom are one past
// the ink, making width a plain difference.
Box InkBox(const prn::Page& page) {
  Box box{page.width(), page.height(), 0, 0};
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!page.Ink(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  // Ink puts right at 1 or more, so 0 means a blank page, whose inside-out box must not be
  // returned.
  if (box.right == 0) return Box{};
  return box;
}

// Takes columns x0 up to but not including x1, and rows likewise.
Picture Crop(const prn::Page& page, int x0, int y0, int x1, int y1) {
  Picture rows;
  for (int y = y0; y < y1; ++y) {
    std::string row;
    for (int x = x0; x < x1; ++x) row += page.Ink(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace prn_test
