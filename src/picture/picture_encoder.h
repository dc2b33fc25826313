#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pc/framebuffer.h"
#include "picture/colours.h"
#include "picture/picture_geometry.h"

namespace picture {

// 0xRRGGBB for each colour number, as the picture is to be shown.
using PicturePalette = std::array<std::uint32_t, 16>;

// Which characters symbols may be drawn with: a terminal outside a UTF-8 locale gets ASCII.
enum class SymbolCharset { kUnicodeBlocks, kAscii };

// The size in pixels of the image an encoder makes; 0 x 0 for a picture of characters.
struct ImageSize {
  int width_px = 0;
  int height_px = 0;
};

// One picture to encode: the framebuffer, the palette to show it in (the framebuffer's own,
// or black and white), where it goes and for which cell size in pixels its image is made.
// For an encoder of images, `pixels` holds the picture's colour numbers at its ImageSize,
// row by row, its texts and marks drawn again to be read (HintedPicture).
struct PictureFrame {
  const pc::Framebuffer& framebuffer;
  const PicturePalette& palette;
  PicturePlacement placement;
  CellSize cell;
  SymbolCharset charset = SymbolCharset::kUnicodeBlocks;
  const ColourPlan& colours;  // how the terminal shows the CGA colours
  std::span<const std::uint8_t> pixels = {};
};

// Turns a framebuffer into the bytes of one picture protocol. Encode writes the bytes that
// draw the picture at its placement, the cursor move to it first.
class PictureEncoder {
 public:
  virtual ~PictureEncoder() = default;
  virtual std::string Encode(const PictureFrame& frame) = 0;
  // Bytes that take the last picture away where the terminal keeps images apart from its
  // text; the caller rewrites every cell afterwards, which covers images drawn into cells.
  virtual std::string Erase() const { return {}; }
  // The image the encoder makes for a placement and cell size; 0 x 0 for characters.
  virtual ImageSize Image(const PicturePlacement&, CellSize) const { return {}; }
};

// One encoder each, in its own file.
std::unique_ptr<PictureEncoder> MakeSixelEncoder();
std::unique_ptr<PictureEncoder> MakeSymbolsEncoder();
std::unique_ptr<PictureEncoder> MakeKittyEncoder();
std::unique_ptr<PictureEncoder> MakeItermEncoder();

}  // namespace picture
