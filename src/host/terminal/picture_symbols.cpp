#include "host/terminal/picture_symbols.h"

#include <memory>
#include <vector>

#include "host/terminal/symbol_cells.h"

namespace host {
namespace {

// In symbols mode each cell shows 2 x 2 picture pixels: the half and quadrant blocks draw every
// one of those patterns exactly in two colours. Terminal fonts have them, but for the Linux
// console's, where the host asks for ASCII instead.
constexpr int kSymbolSubpixels = 2;

class SymbolsEncoder final : public PictureEncoder {
 public:
  std::string Encode(const PictureFrame& frame) override { return PaintSymbols(frame); }
};

}  // namespace

std::string PaintSymbols(const PictureFrame& frame) {
  const PicturePlacement& placement = frame.placement;
  const ScaledPixels quarters(frame.framebuffer, placement.columns * kSymbolSubpixels,
                              placement.rows * kSymbolSubpixels);
  const std::vector<SymbolCell> cells =
      ChooseSymbolCells(quarters.pixels(), placement.columns, placement.rows, frame.palette);
  SymbolTextStyle style;
  style.top_row = placement.top_row;
  style.left_column = placement.left_column;
  style.ascii = frame.charset == SymbolCharset::kAscii;
  style.colours = frame.colours;
  return SymbolText(cells, placement.columns, frame.palette, style);
}

std::unique_ptr<PictureEncoder> MakeSymbolsEncoder() { return std::make_unique<SymbolsEncoder>(); }

}  // namespace host
