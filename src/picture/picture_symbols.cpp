#include <memory>
#include <vector>

#include "picture/annotated_symbols.h"
#include "picture/picture_encoder.h"
#include "picture/symbol_cells.h"

namespace picture {
namespace {

// Keeps the working copy of the screen that writing the plot's texts and marks as characters
// needs, from one picture to the next.
class SymbolsEncoder final : public PictureEncoder {
 public:
  std::string Encode(const PictureFrame& frame) override {
    const PicturePlacement& placement = frame.placement;
    // The plot's texts and marks as characters, from the hints beside the pixels.
    const std::vector<SymbolCell> cells = annotated_symbols_.Cells(
        frame.framebuffer, frame.palette, placement.columns, placement.rows);
    SymbolTextStyle style;
    style.top_row = placement.top_row;
    style.left_column = placement.left_column;
    style.ascii = frame.charset == SymbolCharset::kAscii;
    style.colours = frame.colours;
    return SymbolText(cells, placement.columns, frame.palette, style);
  }

 private:
  AnnotatedSymbols annotated_symbols_;
};

}  // namespace

std::unique_ptr<PictureEncoder> MakeSymbolsEncoder() { return std::make_unique<SymbolsEncoder>(); }

}  // namespace picture
