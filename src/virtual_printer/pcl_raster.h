#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace prn {

// The longest raster row kept: 65536 pixels, far wider than any page at 600 dpi.
inline constexpr std::size_t kMaxRasterRowBytes = 8192;

// Decodes one PCL raster row sent with compression `method` into `row`, which holds the
// previous row (the seed row that delta row compression edits). Method 0 is unencoded,
// 1 run-length, 2 TIFF PackBits, 3 delta row. Bytes past kMaxRasterRowBytes are dropped.
// Answers false, leaving `row` blank, for a method it does not know.
bool DecodeRasterRow(int method, std::span<const std::uint8_t> data,
                     std::vector<std::uint8_t>& row);

}  // namespace prn
