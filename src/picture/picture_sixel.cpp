#include <memory>

#include "picture/cursor_move.h"
#include "picture/picture_encoder.h"
#include "picture/sixel_image.h"

namespace picture {
namespace {

// A sixel paints six pixel rows at a time.
constexpr int kSixelBandPx = 6;

class SixelEncoder final : public PictureEncoder {
 public:
  std::string Encode(const PictureFrame& frame) override {
    const PicturePlacement& placement = frame.placement;
    const int width = placement.columns * frame.cell.width_px;
    int height = placement.rows * frame.cell.height_px;
    // A sixel image ends on a whole band of six pixel rows: one taller than its cells would
    // reach into the row below.
    if (height >= kSixelBandPx) height -= height % kSixelBandPx;
    const ScaledPixels pixels(frame.framebuffer, width, height);
    return CursorTo(placement.top_row, placement.left_column) +
           EncodeSixelImage(pixels.pixels(), width, height, frame.palette);
  }
};

}  // namespace

std::unique_ptr<PictureEncoder> MakeSixelEncoder() { return std::make_unique<SixelEncoder>(); }

}  // namespace picture
