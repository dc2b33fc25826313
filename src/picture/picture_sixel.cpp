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
    const ImageSize size = Image(placement, frame.cell);
    return CursorTo(placement.top_row, placement.left_column) +
           EncodeSixelImage(frame.pixels, size.width_px, size.height_px, frame.palette);
  }

  ImageSize Image(const PicturePlacement& placement, CellSize cell) const override {
    const int width = placement.columns * cell.width_px;
    int height = placement.rows * cell.height_px;
    // A sixel image ends on a whole band of six pixel rows: one taller than its cells would
    // reach into the row below.
    if (height >= kSixelBandPx) height -= height % kSixelBandPx;
    return {width, height};
  }
};

}  // namespace

std::unique_ptr<PictureEncoder> MakeSixelEncoder() { return std::make_unique<SixelEncoder>(); }

}  // namespace picture
