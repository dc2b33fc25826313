#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace picture {

// Compresses the filtered scan lines of a PNG (each its filter byte first) into a zlib stream,
// for an IDAT chunk: zlib's run-length strategy, for pictures of a plot, long runs of one
// byte. Empty if zlib fails.
std::string DeflateScanLines(std::span<const std::uint8_t> lines);

}  // namespace picture
