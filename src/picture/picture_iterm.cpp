#include <memory>
#include <string_view>

#include "picture/base64.h"
#include "picture/cursor_move.h"
#include "picture/palette_png.h"
#include "picture/picture_encoder.h"

namespace picture {
namespace {

// OSC 1337 File: an inline image of the file's size in bytes, stretched to the given cells
// (width and height without a unit count cells), its base64 after the colon, BEL at the end.
constexpr std::string_view kIntroducer = "\x1b]1337;File=inline=1;size=";
constexpr char kBell = '\a';

class ItermEncoder final : public PictureEncoder {
 public:
  ImageSize Image(const PicturePlacement& placement, CellSize cell) const override {
    return FramePngSize(placement, cell);
  }

  std::string Encode(const PictureFrame& frame) override {
    const PicturePlacement& placement = frame.placement;
    const std::string png = EncodeFramePng(frame);
    std::string out = CursorTo(placement.top_row, placement.left_column);
    out += kIntroducer;
    out += std::to_string(png.size()) + ";width=" + std::to_string(placement.columns) +
           ";height=" + std::to_string(placement.rows) + ";preserveAspectRatio=0:";
    AppendBase64(png, out);
    out += kBell;
    return out;
  }
};

}  // namespace

std::unique_ptr<PictureEncoder> MakeItermEncoder() { return std::make_unique<ItermEncoder>(); }

}  // namespace picture
