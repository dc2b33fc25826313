#include "picture/sixel_image.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace picture {
namespace {

constexpr int kBandRows = 6;
constexpr std::size_t kColourCount = 16;
constexpr unsigned kColourNumberMask = 0x0F;
// A sixel is '?' plus its six bits, the top pixel in the lowest bit.
constexpr char kSixelZero = '?';
// "!count sixel" is shorter than the sixels written out from four repeats on.
constexpr int kShortestRepeat = 4;

// DCS, aspect ratio and background selection as the raster attributes set them, and pixels
// whose bit is 0 left as they are (P2 = 1): every pixel gets a bit of its own colour.
constexpr std::string_view kIntroducer = "\x1bP0;1;0q";
constexpr std::string_view kTerminator = "\x1b\\";
constexpr char kCarriageReturn = '$';
constexpr char kNextBand = '-';

constexpr std::size_t kRunBytes = 8;
constexpr std::uint64_t kEachByte = 0x0101010101010101;

std::uint64_t Load8(const std::uint8_t* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void Store8(std::uint8_t* bytes, std::uint64_t value) { std::memcpy(bytes, &value, sizeof value); }

void AppendNumber(std::string& out, unsigned value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRepeat) {
    out += '!';
    AppendNumber(out, static_cast<unsigned>(count));
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The sixel colour space 2 takes red, green and blue in percent.
unsigned Percent(std::uint32_t channel) { return (channel * 100 + 127) / 255; }

// "#n;2;r;g;b" defines colour register n (and selects it).
void DefineColour(std::string& out, unsigned colour, std::uint32_t rgb) {
  out += '#';
  AppendNumber(out, colour);
  for (const unsigned value :
       {2U, Percent(rgb >> 16 & 0xFF), Percent(rgb >> 8 & 0xFF), Percent(rgb & 0xFF)}) {
    out += ';';
    AppendNumber(out, value);
  }
}

// One colour's line of a band, without the sixels that paint nothing at its end.
void AppendLine(std::string& out, const std::uint8_t* masks, std::size_t width) {
  std::size_t end = width;
  while (end > 0 && masks[end - 1] == 0) --end;
  std::size_t x = 0;
  while (x < end) {
    const std::uint8_t mask = masks[x];
    std::size_t run = x + 1;
    while (run < end && masks[run] == mask) ++run;
    AppendRun(out, static_cast<char>(kSixelZero + mask), static_cast<int>(run - x));
    x = run;
  }
}

}  // namespace

std::string EncodeSixelImage(std::span<const std::uint8_t> colours, int width, int height,
                             const std::array<std::uint32_t, 16>& palette) {
  if (width <= 0 || height <= 0 ||
      colours.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return {};
  }
  const auto columns = static_cast<std::size_t>(width);
  std::string out(kIntroducer);
  out += "\"1;1;";
  AppendNumber(out, static_cast<unsigned>(width));
  out += ';';
  AppendNumber(out, static_cast<unsigned>(height));
  // Every register before the first sixel: xterm paints the pixels already drawn in other
  // colours when a register is defined later in the image.
  for (unsigned colour = 0; colour < kColourCount; ++colour) {
    DefineColour(out, colour, palette[colour]);
  }

  // For each colour, the six bits of every column of the band being written.
  std::vector<std::uint8_t> masks(kColourCount * columns, 0);
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    unsigned in_band = 0;
    for (int row = 0; row < rows; ++row) {
      const std::uint8_t* pixels = colours.data() + static_cast<std::size_t>(top + row) * columns;
      const auto bit = static_cast<std::uint8_t>(1U << row);
      const auto mark = [&](std::size_t x) {
        const unsigned colour = pixels[x] & kColourNumberMask;
        masks[colour * columns + x] |= bit;
        in_band |= 1U << colour;
      };
      std::size_t x = 0;
      // A plot is mostly long runs of one colour: eight equal pixels are marked at once.
      for (; x + kRunBytes <= columns; x += kRunBytes) {
        if (Load8(pixels + x) != pixels[x] * kEachByte) {
          for (std::size_t i = x; i < x + kRunBytes; ++i) mark(i);
          continue;
        }
        const unsigned colour = pixels[x] & kColourNumberMask;
        std::uint8_t* line = masks.data() + colour * columns + x;
        Store8(line, Load8(line) | bit * kEachByte);
        in_band |= 1U << colour;
      }
      for (; x < columns; ++x) mark(x);
    }
    if (top > 0) out += kNextBand;
    bool first = true;
    for (unsigned colour = 0; colour < kColourCount; ++colour) {
      if ((in_band >> colour & 1U) == 0) continue;
      if (!first) out += kCarriageReturn;
      first = false;
      out += '#';
      AppendNumber(out, colour);
      std::uint8_t* line = masks.data() + colour * columns;
      AppendLine(out, line, columns);
      std::fill_n(line, columns, 0);
    }
  }
  out += kTerminator;
  return out;
}

}  // namespace picture
