#include "host/terminal/annotated_symbols.h"

#include <cstddef>
#include <cstdint>

#include "host/terminal/hinted_ink.h"
#include "host/terminal/picture.h"
#include "host/terminal/text_overlay.h"

namespace host {
namespace {

// Each cell shows 2 x 2 picture pixels: the half and quadrant blocks draw every one of those
// patterns exactly in two colours. Terminal fonts have them, but for the Linux console's,
// where the host asks for ASCII instead.
constexpr int kSubpixels = 2;

std::vector<SymbolCell> BlockCells(const pc::Framebuffer& framebuffer, int columns, int rows) {
  return ChooseSymbolCells(ScaleLitPixels(framebuffer, columns * kSubpixels, rows * kSubpixels),
                           columns, rows, framebuffer.palette);
}

}  // namespace

std::vector<SymbolCell> AnnotatedSymbols::Cells(const pc::Framebuffer& framebuffer, int columns,
                                                int rows) {
  if (framebuffer.hints.empty()) return BlockCells(framebuffer, columns, rows);
  CopyWithoutHintedInk(framebuffer, without_hinted_ink_);
  std::vector<SymbolCell> cells = BlockCells(without_hinted_ink_, columns, rows);
  std::vector<std::uint8_t> line_cells(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) line_cells[i] = cells[i].quarters != 0;
  const std::vector<OverlayCell> overlay = LayOutHints(
      framebuffer.hints, {framebuffer.width, framebuffer.height, columns, rows}, line_cells);
  for (std::size_t i = 0; i < overlay.size() && i < cells.size(); ++i) {
    const OverlayCell& written = overlay[i];
    if (written.glyph == 0) continue;
    // The character on the picture's background.
    cells[i] = {0, written.colour, 0, written.glyph, written.ascii};
  }
  return cells;
}

}  // namespace host
