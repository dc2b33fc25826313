#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "picture/picture_encoder.h"

namespace picture {

// Encodes a picture of colour numbers (row by row, `width` x `height`, each 0 to 15 read
// through `palette`, 0xRRGGBB) as a PNG of 4-bit palette entries: the 16 colours of the
// picture need no more, and long runs of one colour compress to little. Empty when the
// picture is empty or smaller than its size says.
std::string EncodePalettePng(std::span<const std::uint8_t> colours, int width, int height,
                             const std::array<std::uint32_t, 16>& palette);

// The pixels of a placement's cells: the size of the PNG pictures.
ImageSize FramePngSize(const PicturePlacement& placement, CellSize cell);
// The frame's picture (its `pixels`) as that PNG, at FramePngSize.
std::string EncodeFramePng(const PictureFrame& frame);

}  // namespace picture
