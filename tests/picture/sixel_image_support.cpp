/*
 * Reads a sixel image back into a grid of colour registers and a grid of lit pixels. DecodeSixel
 * finds the control string, sizes both grids from the raster attributes, then walks the body once,
 * keeping the current register, column and band as its state. Colour commands change the register,
 * and data characters paint with it.
 */
#include "picture/sixel_image_support.h"

#include <array>
#include <cctype>

namespace picture_test {
namespace {

constexpr int kBandHeight = 6;

// Reads a decimal number at `pos`, moving past it; 0 when there are no digits.
int ReadNumber(std::string_view text, std::size_t& pos) {
  int value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return value;
}

}  // namespace

SixelImage DecodeSixel(std::string_view bytes) {
  SixelImage image;
  // The struct gives the registers no initial value, so this comes before the first early return.
  for (auto& rgb : image.registers) rgb = {-1, -1, -1};
  const std::size_t dcs = bytes.find("\x1bP");
  if (dcs == std::string_view::npos) return image;
  const std::size_t introducer = bytes.find('q', dcs);
  const std::size_t end = bytes.find("\x1b\\", dcs);
  if (introducer == std::string_view::npos || end == std::string_view::npos) return image;
  const std::string_view body = bytes.substr(introducer + 1, end - introducer - 1);
  std::size_t pos = 0;
  if (body.empty() || body[0] != '"') return image;
  ++pos;
  ReadNumber(body, pos);  // pixel aspect numerator
  ++pos;
  ReadNumber(body, pos);  // pixel aspect denominator
  ++pos;
  image.width = ReadNumber(body, pos);
  ++pos;
  image.height = ReadNumber(body, pos);
  image.lit.assign(static_cast<std::size_t>(image.height),
                   std::vector<bool>(static_cast<std::size_t>(image.width), false));
  image.colour.assign(static_cast<std::size_t>(image.height),
                      std::vector<int>(static_cast<std::size_t>(image.width), -1));

  std::array<bool, 256> register_lit{};
  int colour = 0;
  int x = 0;
  int band_top = 0;
  bool sixels_seen = false;
  while (pos < body.size()) {
    const char c = body[pos];
    if (c == '#') {
      ++pos;
      // The mask keeps the index within the 256 registers: 300 becomes 44.
      colour = ReadNumber(body, pos) & 0xFF;
      if (pos < body.size() && body[pos] == ';') {
        ++pos;
        ReadNumber(body, pos);  // colour space, 2 = RGB in percent
        int sum = 0;
        // Each step first skips the ';' before its number. "#1;2;0;0;67" selects register 1 and
        // defines it with a sum of 67, so it counts as lit; a sum of 0 is black.
        for (int part = 0; part < 3; ++part) {
          ++pos;
          const int value = ReadNumber(body, pos);
          image.registers[static_cast<std::size_t>(colour)][static_cast<std::size_t>(part)] = value;
          sum += value;
        }
        register_lit[static_cast<std::size_t>(colour)] = sum > 0;
        image.defined_after_sixels = image.defined_after_sixels || sixels_seen;
      }
      // `pos` is already on the next command; the shared step below would skip it.
      continue;
    }
    int count = 1;
    char data = c;
    if (c == '!') {
      ++pos;
      count = ReadNumber(body, pos);
      // A repeat cut off by the end of the body becomes '?', which has no bits and paints nothing.
      data = pos < body.size() ? body[pos] : '?';
    }
    ++pos;
    // '$' goes back to the left within the same band, so another colour can be laid over it; '-'
    // moves six rows down.
    if (data == '$') {
      x = 0;
    } else if (data == '-') {
      x = 0;
      band_top += kBandHeight;
    } else if (data >= '?' && data <= '~') {
      // The lowest bit is the top row: 'A' is 2 and paints the second row, '~' is 63 and paints
      // all six.
      const int bits = data - '?';
      sixels_seen = true;
      for (int i = 0; i < count; ++i, ++x) {
        for (int bit = 0; bit < kBandHeight; ++bit) {
          const int y = band_top + bit;
          // Clear bits leave earlier colours alone. Rows past the height are dropped, as in a
          // 13-row image, whose third band has one real row.
          if ((bits >> bit & 1) == 0 || x >= image.width || y >= image.height) continue;
          image.lit[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
              register_lit[static_cast<std::size_t>(colour)];
          image.colour[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour;
        }
      }
    }
  }
  return image;
}

}  // namespace picture_test
