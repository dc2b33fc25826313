/*
 * Checks the Adler-32 checksum against zlib's in three ways: over whole buffers, over a buffer
 * summed in two calls, and over two separate sums joined afterwards.
 */
#include "deflate/adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// Our sums against zlib's: lengths around a block and around the most bytes summed before
// they are reduced, bytes of all ones (the largest sums) and noise, and a piece continued.
TEST(Adler32, AgreesWithZlib) {
  // The fixed seed gives the same noise on each run.
  std::mt19937 random(1950);
  std::vector<std::uint8_t> noise(20000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random() & 0xFF);
  const std::vector<std::uint8_t> ones(20000, 0xFF);
  for (const std::vector<std::uint8_t>* bytes :
       std::initializer_list<const std::vector<std::uint8_t>*>{&noise, &ones}) {
    for (const std::size_t count :
         {0UL, 1UL, 15UL, 16UL, 17UL, 5551UL, 5552UL, 5553UL, 11104UL, 20000UL}) {
      SCOPED_TRACE(count);
      const uLong theirs = adler32(adler32(0L, Z_NULL, 0), bytes->data(), static_cast<uInt>(count));
      EXPECT_EQ(deflater::Adler32(deflater::kAdler32Start, bytes->data(), count), theirs);
    }
  }
  const std::uint32_t first = deflater::Adler32(deflater::kAdler32Start, noise.data(), 7000);
  // The first sum is passed as the start value, which continues it.
  EXPECT_EQ(deflater::Adler32(first, noise.data() + 7000, 13000),
            adler32(adler32(0L, Z_NULL, 0), noise.data(), 20000));
}

TEST(Adler32, JoinsTwoPiecesAsZlibCombinesThem) {
  const std::vector<std::uint8_t> ones(9000, 0xFF);
  for (const std::size_t split : {0UL, 1UL, 4000UL, 9000UL}) {
    SCOPED_TRACE(split);
    const std::uint32_t first = deflater::Adler32(deflater::kAdler32Start, ones.data(), split);
    const std::uint32_t second =
        deflater::Adler32(deflater::kAdler32Start, ones.data() + split, ones.size() - split);
    // The second sum started afresh, so joining needs the length of its piece. Splits at 0 and
    // 9000 leave one piece empty.
    EXPECT_EQ(deflater::Adler32Joined(first, second, ones.size() - split),
              adler32(adler32(0L, Z_NULL, 0), ones.data(), static_cast<uInt>(ones.size())));
  }
}

}  // namespace
