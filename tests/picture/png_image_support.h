#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picture_test {

// A PNG read back: its size, its palette (0xRRGGBB) and one palette index per pixel.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  std::string error;  // empty when the file was read whole
};
PngImage DecodePng(std::string_view file);

// The file inside a kitty image (the base64 of every chunk of the first transmission,
// joined) or an iTerm2 inline image, decoded from base64; `keys` gets the first kitty
// command's keys or the iTerm2 arguments. Empty when none is found.
std::string KittyFile(std::string_view bytes, std::string& keys);
std::string ItermFile(std::string_view bytes, std::string& arguments);

}  // namespace picture_test
