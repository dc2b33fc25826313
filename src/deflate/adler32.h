#pragma once

#include <cstddef>
#include <cstdint>

namespace deflater {

// The Adler-32 (RFC 1950) of an empty piece, where every sum starts.
constexpr std::uint32_t kAdler32Start = 1;

// Adler-32 of `bytes`, continuing `check`.
std::uint32_t Adler32(std::uint32_t check, const std::uint8_t* bytes, std::size_t count);

// The Adler-32 of two pieces one after the other, from the first's and the second's own
// (`second_length` bytes long): the sums of the second shift by what came before.
std::uint32_t Adler32Joined(std::uint32_t first, std::uint32_t second, std::size_t second_length);

}  // namespace deflater
