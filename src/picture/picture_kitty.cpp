#include <algorithm>
#include <memory>
#include <string_view>

#include "picture/base64.h"
#include "picture/cursor_move.h"
#include "picture/palette_png.h"
#include "picture/picture_encoder.h"

namespace picture {
namespace {

// Kitty takes a file in APC commands of at most 4096 base64 bytes each, "m=1" on every one
// but the last.
constexpr std::size_t kChunkBytes = 4096;
// a=T transmit and show, f=100 PNG, q=2 no answers (they would arrive as input), C=1 the
// cursor stays put, c/r the cells the image is scaled to.
constexpr std::string_view kFirstChunkKeys = "\x1b_Ga=T,f=100,q=2,C=1,c=";
// Deletes every placement on the screen and frees the images' data (d=A).
constexpr std::string_view kDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr std::string_view kTerminator = "\x1b\\";

class KittyEncoder final : public PictureEncoder {
 public:
  ImageSize Image(const PicturePlacement& placement, CellSize cell) const override {
    return FramePngSize(placement, cell);
  }

  std::string Encode(const PictureFrame& frame) override {
    const PicturePlacement& placement = frame.placement;
    std::string file;
    AppendBase64(EncodeFramePng(frame), file);
    std::string out = CursorTo(placement.top_row, placement.left_column);
    out.reserve(out.size() + file.size() + (file.size() / kChunkBytes + 1) * 16);
    for (std::size_t at = 0; at < file.size(); at += kChunkBytes) {
      const bool last = at + kChunkBytes >= file.size();
      if (at == 0) {
        out += kFirstChunkKeys;
        out += std::to_string(placement.columns) + ",r=" + std::to_string(placement.rows);
        out += last ? ",m=0;" : ",m=1;";
      } else {
        out += last ? "\x1b_Gm=0;" : "\x1b_Gm=1;";
      }
      out.append(file, at, std::min(kChunkBytes, file.size() - at));
      out += kTerminator;
    }
    return out;
  }

  // Kitty keeps images on a layer of their own, which rewriting the cells leaves alone.
  std::string Erase() const override { return std::string(kDeleteAll); }
};

}  // namespace

std::unique_ptr<PictureEncoder> MakeKittyEncoder() { return std::make_unique<KittyEncoder>(); }

}  // namespace picture
