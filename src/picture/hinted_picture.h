#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/framebuffer.h"

namespace picture {

// A text of the hints as a hinted picture draws it: its characters at `scale` from the 8 x 8
// font, the top-left corner of the first at (x, y) in the picture's pixels.
struct PlacedText {
  int x = 0;
  int y = 0;
  int scale = 1;
  pc::TextDirection direction = pc::TextDirection::kHorizontal;
  std::string text;  // without the blanks the hint's text had at its ends
  std::uint8_t colour = 0;
};

// The framebuffer at the size an image protocol shows it, with its texts and marks kept
// readable. Scaling by other than a whole number blurs an 8 x 8 font beyond reading (a bar
// of an 8 lost, two crosses run together), so the picture is scaled without the hinted ink,
// as ScaleLitPixels scales (a line one pixel thick stays), and every text and mark of the
// hints is drawn again on top, from the font and the mark's shape, at the glyph scale: the
// largest whole number not above the picture's scale, 1 below it. Each is drawn about the
// place its hint has in the scaled picture, in its own colour, over what lies there.
//
// Where the picture is the framebuffer's own size or an exact whole multiple of it, or has
// no hints, it is the framebuffer scaled, pixel for pixel as before.
//
// Texts keep their anchor as the symbols picture's do (a number right-aligned in its field
// keeps its right end, one with trailing blanks its left, any other its middle). A text that
// would touch one laid out before, cover a line or leave the picture moves to the nearest
// place, at most one glyph each way, where it does none of these (touching a text or leaving
// the picture counting against a place before covering a line); texts are laid out in the
// order they were drawn. `crowded()` says that a text found no place clear of the others:
// the picture is too small for its texts to be read at all.
class HintedPicture {
 public:
  void Make(const pc::Framebuffer& framebuffer, int width, int height);

  std::span<const std::uint8_t> pixels() const { return view_; }
  int glyph_scale() const { return glyph_scale_; }
  bool crowded() const { return crowded_; }
  // The texts as drawn; empty when the picture is a plain scaling.
  const std::vector<PlacedText>& texts() const { return texts_; }

 private:
  std::vector<std::uint8_t> scaled_;
  std::span<const std::uint8_t> view_;
  std::vector<PlacedText> texts_;
  int glyph_scale_ = 1;
  bool crowded_ = false;
};

// The pixels of a mark of `shape` with reaches (`reach_x`, `reach_y`), as offsets from its
// centre, as the plot's markers draw them from lines.
struct MarkPixel {
  int dx = 0;
  int dy = 0;
};
std::vector<MarkPixel> MarkPixels(pc::MarkShape shape, int reach_x, int reach_y);

}  // namespace picture
