#pragma once

#include <cstdint>
#include <cstring>

namespace picture {

// Eight pixels of colour numbers (each under 128) at once, as one word: a plot is mostly
// background, and a word of it is passed over in one step.

inline std::uint64_t LoadEightPixels(const std::uint8_t* pixels) {
  std::uint64_t word;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

// A bit for each of the eight that is not 0, the first pixel's the lowest: adding 127 to a
// byte sets its top bit unless it was 0, and the multiplication gathers the eight top bits
// into the highest byte.
inline unsigned LitBitsOfEight(std::uint64_t eight) {
  const std::uint64_t lit = (eight + 0x7F7F7F7F7F7F7F7F) & 0x8080808080808080;
  return static_cast<unsigned>(((lit >> 7) * 0x0102040810204080) >> 56);
}

}  // namespace picture
