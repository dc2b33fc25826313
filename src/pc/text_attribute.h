#pragma once

#include <cstdint>

namespace pc {

// The attribute byte of a colour text cell: bits 0-3 the foreground colour (bit 3 its
// intensity), bits 4-6 the background colour, bit 7 blink. With the VGA's default setting bit 7
// makes the character blink rather than brighten the background, so a background is one of
// the 8 dark colours.
namespace attribute {
constexpr std::uint8_t kForegroundMask = 0x0F;
constexpr std::uint8_t kIntensityBit = 0x08;
constexpr std::uint8_t kBackgroundMask = 0x70;
constexpr int kBackgroundShift = 4;
constexpr std::uint8_t kBlinkBit = 0x80;
// Light grey on black: what a mode set and a scroll without a colour fill with.
constexpr std::uint8_t kNormal = 0x07;
// Black on light grey, the monochrome adapter's reverse video.
constexpr std::uint8_t kReverse = 0x70;

constexpr int ForegroundOf(std::uint8_t attribute) { return attribute & kForegroundMask; }
constexpr int BackgroundOf(std::uint8_t attribute) {
  return (attribute & kBackgroundMask) >> kBackgroundShift;
}
constexpr bool IsBright(std::uint8_t attribute) { return (attribute & kIntensityBit) != 0; }
constexpr bool Blinks(std::uint8_t attribute) { return (attribute & kBlinkBit) != 0; }
}  // namespace attribute

}  // namespace pc
