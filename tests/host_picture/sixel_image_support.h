#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host_picture_test {

// A sixel image read back into pixels: lit where a pixel was painted in a colour other than
// black.
struct SixelImage {
  int width = 0;   // from the raster attributes
  int height = 0;  // from the raster attributes
  std::vector<std::vector<bool>> lit;

  bool at(int x, int y) const {
    return lit[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
};

// Decodes the first sixel image (DCS ... q ... ST) in `bytes`; an empty image when there is
// none or it has no raster attributes.
SixelImage DecodeSixel(std::string_view bytes);

}  // namespace host_picture_test
