/*
 * Turns each three bytes into four digits of six bits and pads a shorter last group with '='.
 */
#include "picture/base64.h"

#include <cstddef>
#include <cstdint>

namespace picture {

void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Through unsigned char, because a signed char from 80h up would sign-extend over the group's
  // other bytes.
  const auto byte = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
  };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    for (const int shift : {18, 12, 6, 0}) out += kDigits[group >> shift & 0x3F];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  // The missing bytes count as zero bits: 4Dh alone gives digits 19 and 16, "TQ==".
  std::uint32_t group = byte(i) << 16;
  if (left == 2) group |= byte(i + 1) << 8;
  out += kDigits[group >> 18 & 0x3F];
  out += kDigits[group >> 12 & 0x3F];
  out += left == 2 ? kDigits[group >> 6 & 0x3F] : '=';
  out += '=';
}

}  // namespace picture
