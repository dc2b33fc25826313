#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace picture_test {

// A sixel image read back into pixels: lit where a pixel was painted in a colour other than
// black.
struct SixelImage {
  int width = 0;   // from the raster attributes
  int height = 0;  // from the raster attributes
  std::vector<std::vector<bool>> lit;
  // The colour register each pixel was last painted with, -1 where none painted it.
  std::vector<std::vector<int>> colour;
  // Each register's red, green and blue in percent as the image defined them (-1: never).
  std::array<std::array<int, 3>, 256> registers;
  // Whether a register was defined after the first sixel.
  bool defined_after_sixels = false;

  bool at(int x, int y) const {
    return lit[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  int colour_at(int x, int y) const {
    return colour[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
};

// Decodes the first sixel image (DCS ... q ... ST) in `bytes`; an empty image when there is
// none or it has no raster attributes.
SixelImage DecodeSixel(std::string_view bytes);

}  // namespace picture_test
