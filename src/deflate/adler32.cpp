#include "deflate/adler32.h"

#include <algorithm>

namespace deflater {
namespace {

constexpr std::uint32_t kAdlerBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced.
constexpr std::size_t kMostBeforeReducing = 5552;
constexpr std::uint32_t kBlock = 16;

}  // namespace

std::uint32_t Adler32(std::uint32_t check, const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t low = check & 0xFFFF;
  std::uint32_t high = check >> 16;
  while (count > 0) {
    const std::size_t run = std::min(count, kMostBeforeReducing);
    std::size_t i = 0;
    // A block at a time, its sums taken apart so that the compiler can add its bytes at once:
    // over a block, `low` gains the bytes' sum, `high` gains `low` each byte and each byte once
    // for each byte from it to the block's end.
    for (; i + kBlock <= run; i += kBlock) {
      std::uint32_t sum = 0;
      std::uint32_t weighted = 0;
      for (std::size_t j = 0; j < kBlock; ++j) {
        sum += bytes[i + j];
        weighted += static_cast<std::uint32_t>(kBlock - j) * bytes[i + j];
      }
      high += low * kBlock + weighted;
      low += sum;
    }
    for (; i < run; ++i) {
      low += bytes[i];
      high += low;
    }
    low %= kAdlerBase;
    high %= kAdlerBase;
    bytes += run;
    count -= run;
  }
  return low | (high << 16);
}

std::uint32_t Adler32Joined(std::uint32_t first, std::uint32_t second, std::size_t second_length) {
  const std::uint32_t length = static_cast<std::uint32_t>(second_length % kAdlerBase);
  const std::uint32_t first_low = first & 0xFFFF;
  std::uint32_t low = first_low + (second & 0xFFFF) + kAdlerBase - 1;
  std::uint64_t high = static_cast<std::uint64_t>(length) * first_low % kAdlerBase;
  high += (first >> 16) + (second >> 16) + kAdlerBase - length;
  low %= kAdlerBase;
  high %= kAdlerBase;
  return low | (static_cast<std::uint32_t>(high) << 16);
}

}  // namespace deflater
