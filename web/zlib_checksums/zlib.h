#pragma once

// The few calls of zlib's interface that the picture library makes, for the page: zlib is not
// there for the browser. The checksums of PNG chunks and zlib streams (crc32, adler32,
// adler32_combine); the deflating is the project's own (src/picture/png_deflate.cpp, and
// src/host/web/page_deflate.cpp for the virtual printer's PDFs).

#include <cstddef>
#include <cstdint>

using uInt = unsigned;
using uLong = unsigned long;
using Bytef = unsigned char;
using z_off_t = long;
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

constexpr std::uint32_t kAdlerModulus = 65521;

inline uLong adler32(uLong adler, const unsigned char* bytes, uInt count) {
  if (bytes == nullptr) return 1;
  std::uint32_t a = static_cast<std::uint32_t>(adler & 0xFFFF);
  std::uint32_t b = static_cast<std::uint32_t>(adler >> 16);
  for (uInt i = 0; i < count; ++i) {
    a = (a + bytes[i]) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return static_cast<uLong>(b) << 16 | a;
}

// The Adler-32 of two pieces one after the other, from theirs and the second one's length.
inline uLong adler32_combine(uLong first, uLong second, z_off_t second_length) {
  const std::uint64_t length = static_cast<std::uint64_t>(second_length) % kAdlerModulus;
  const std::uint64_t a1 = first & 0xFFFF, b1 = first >> 16 & 0xFFFF;
  const std::uint64_t a2 = second & 0xFFFF, b2 = second >> 16 & 0xFFFF;
  const std::uint64_t a = (a1 + a2 + kAdlerModulus - 1) % kAdlerModulus;
  const std::uint64_t b = (b1 + b2 + length * a1 % kAdlerModulus + kAdlerModulus - length) % kAdlerModulus;
  return static_cast<uLong>(b << 16 | a);
}
