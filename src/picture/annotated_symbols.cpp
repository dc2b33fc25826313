#include "picture/annotated_symbols.h"

#include <cstddef>
#include <cstdint>

#include "picture/hinted_ink.h"
#include "picture/picture_geometry.h"
#include "picture/text_overlay.h"

namespace picture {
namespace {

// Each cell shows 2 x 2 picture pixels: the half and quadrant blocks draw every one of those
// patterns exactly in two colours. Terminal fonts have them, but for the Linux console's,
// where the host asks for ASCII instead.
constexpr int kSubpixels = 2;

std::vector<SymbolCell> BlockCells(const pc::Framebuffer& framebuffer,
                                   const std::array<std::uint32_t, 16>& palette, int columns,
                                   int rows) {
  const ScaledPixels quarters(framebuffer, columns * kSubpixels, rows * kSubpixels);
  return ChooseSymbolCells(quarters.pixels(), columns, rows, palette);
}

}  // namespace

std::vector<SymbolCell> AnnotatedSymbols::Cells(const pc::Framebuffer& framebuffer,
                                                const std::array<std::uint32_t, 16>& palette,
                                                int columns, int rows) {
  if (framebuffer.hints.empty()) return BlockCells(framebuffer, palette, columns, rows);
  const HintedInk ink(framebuffer);
  ScaleLitPixelsInto(framebuffer, columns * kSubpixels, rows * kSubpixels, quarters_, &ink);
  std::vector<SymbolCell> cells = ChooseSymbolCells(quarters_, columns, rows, palette);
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

}  // namespace picture
