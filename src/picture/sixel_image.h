#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace picture {

// Encodes a picture of colour numbers (row by row, `width` x `height`, each number 0 to 15
// read through `palette`, 0xRRGGBB) as one sixel image: DCS, raster attributes, a colour
// register for each colour the picture uses, then each band of six rows as one run-length
// coded line per colour in the band, and ST. Every pixel is painted in its own colour, black
// included, so the image covers whatever the terminal showed under it.
std::string EncodeSixelImage(std::span<const std::uint8_t> colours, int width, int height,
                             const std::array<std::uint32_t, 16>& palette);

}  // namespace picture
