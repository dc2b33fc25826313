#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/framebuffer.h"
#include "picture/symbol_cells.h"

namespace picture {

// The symbol cells of a picture of `columns` x `rows` cells in `palette`, its hinted texts and
// marks written as characters (LayOutHints) and their ink left out of the blocks around them
// (HintedInk). A framebuffer without hints gives its plain blocks. It keeps the memory of its
// quarter pixels from one paint to the next.
class AnnotatedSymbols {
 public:
  std::vector<SymbolCell> Cells(const pc::Framebuffer& framebuffer,
                                const std::array<std::uint32_t, 16>& palette, int columns,
                                int rows);

 private:
  std::vector<std::uint8_t> quarters_;  // 2 x 2 colour numbers a cell
};

}  // namespace picture
