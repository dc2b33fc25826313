#pragma once

// The one call of zlib's interface that the picture library makes, for the page: zlib is not
// there for the browser. The checksum of PNG chunks (crc32); the deflating is our own
// (src/deflate/).

#include <cstddef>
#include <cstdint>

using uInt = unsigned;
using uLong = unsigned long;
using Bytef = unsigned char;
#define Z_NULL nullptr

// The CRC of PNG chunks: polynomial EDB88320h, bit by bit (only a picture's few chunks).
inline uLong crc32(uLong crc, const unsigned char* bytes, uInt count) {
  if (bytes == nullptr) return 0;
  std::uint32_t value = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFU;
  for (uInt i = 0; i < count; ++i) {
    value ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320U & (0U - (value & 1U)));
  }
  return value ^ 0xFFFFFFFFU;
}
