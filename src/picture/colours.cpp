#include "picture/colours.h"

#include <cstdio>

namespace picture {
namespace {

// The CGA colour number has red in bit 2 and blue in bit 0; ANSI has them the other way.
constexpr int AnsiOf(int cga_colour) {
  return (cga_colour & 0x0A) | (cga_colour & 1) << 2 | (cga_colour & 4) >> 2;
}

constexpr int Channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

constexpr int DistanceSquared(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = Channel(a, shift) - Channel(b, shift);
    sum += d * d;
  }
  return sum;
}

// xterm's colour 16 + 36r + 6g + b of the cube, and 232 + i of the grey ramp.
constexpr std::uint32_t Xterm256(int index) {
  if (index >= 232) {
    const auto level = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return level << 16 | level << 8 | level;
  }
  constexpr std::uint32_t kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

// The index among xterm's colours 16-255 (the 6x6x6 cube and the grey ramp) nearest to
// 0xRRGGBB. Colours 0-15 are left out: every terminal has its own idea of those.
constexpr int Nearest256(std::uint32_t rgb) {
  int best = 16;
  int best_distance = DistanceSquared(rgb, Xterm256(best));
  for (int index = 17; index < 256; ++index) {
    const int distance = DistanceSquared(rgb, Xterm256(index));
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

// The CGA colours' nearest, worked out when compiling: 240 distances each.
constexpr std::array<int, 16> kCgaNearest256 = [] {
  std::array<int, 16> nearest{};
  for (std::size_t colour = 0; colour < nearest.size(); ++colour) {
    nearest[colour] = Nearest256(kCgaColours[colour]);
  }
  return nearest;
}();

}  // namespace

ColourPlan PlanColours(const TerminalColourAbility& ability) {
  ColourPlan plan;
  if (ability.direct && ability.colours >= 0x1000000) {
    plan.method = ColourMethod::kDirect;
  } else if (ability.can_redefine && ability.colours >= 16) {
    plan.method = ColourMethod::kRedefined;
  } else if (ability.colours >= 256) {
    plan.method = ColourMethod::kNearest256;
  } else if (ability.colours >= 16) {
    plan.method = ColourMethod::kAnsi16;
  } else if (ability.colours >= 8) {
    plan.method = ColourMethod::kAnsi8;
  }
  for (int colour = 0; colour < 16; ++colour) {
    TerminalColour& out = plan.colours[static_cast<std::size_t>(colour)];
    const std::uint32_t rgb = kCgaColours[static_cast<std::size_t>(colour)];
    switch (plan.method) {
      case ColourMethod::kDirect:
        out.number = static_cast<int>(rgb);
        break;
      case ColourMethod::kRedefined:
        out.number = ability.colours >= 256 ? kCgaNearest256[static_cast<std::size_t>(colour)]
                                            : AnsiOf(colour);
        break;
      case ColourMethod::kNearest256:
        out.number = kCgaNearest256[static_cast<std::size_t>(colour)];
        break;
      case ColourMethod::kAnsi16:
        out.number = AnsiOf(colour);
        break;
      case ColourMethod::kAnsi8:
        out.number = AnsiOf(colour & 7);
        out.bold = colour >= 8;
        break;
      case ColourMethod::kMonochrome:
        out.number = colour;
        out.bold = colour >= 8;
        break;
    }
  }
  return plan;
}

std::string SgrColour(const ColourPlan& plan, int cga_colour, bool background) {
  char buffer[32];
  const std::size_t size = sizeof buffer;
  const TerminalColour& colour = plan.colours[static_cast<std::size_t>(cga_colour & 15)];
  const std::uint32_t rgb = kCgaColours[static_cast<std::size_t>(cga_colour & 15)];
  const int base = background ? 40 : 30;
  int length = 0;
  switch (plan.method) {
    case ColourMethod::kDirect:
    case ColourMethod::kRedefined:
      // Outside the terminal library the palette is back to normal: give the exact colour.
      length = std::snprintf(buffer, size, "%d;2;%d;%d;%d", base + 8, Channel(rgb, 16),
                             Channel(rgb, 8), Channel(rgb, 0));
      break;
    case ColourMethod::kNearest256:
      length = std::snprintf(buffer, size, "%d;5;%d", base + 8, colour.number);
      break;
    case ColourMethod::kAnsi16:
      length = std::snprintf(buffer, size, "%d",
                             (colour.number >= 8 ? base + 60 : base) + colour.number % 8);
      break;
    case ColourMethod::kAnsi8:
      length = std::snprintf(buffer, size, "%d", base + colour.number);
      break;
    case ColourMethod::kMonochrome:
      length = 0;
      break;
  }
  return std::string(buffer, static_cast<std::size_t>(length < 0 ? 0 : length));
}

std::string SgrColourInSession(const ColourPlan& plan, int cga_colour, bool background) {
  if (plan.method != ColourMethod::kRedefined) return SgrColour(plan, cga_colour, background);
  // The redefined slot, by number: of the 256-colour range, or one of the 16 ANSI ones.
  ColourPlan slots = plan;
  const int number = plan.colours[static_cast<std::size_t>(cga_colour & 15)].number;
  slots.method = number >= 16 ? ColourMethod::kNearest256 : ColourMethod::kAnsi16;
  return SgrColour(slots, cga_colour, background);
}

}  // namespace picture
