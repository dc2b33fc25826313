#pragma once

#include <vector>

#include "host/terminal/symbol_cells.h"
#include "pc/framebuffer.h"

namespace host {

// The symbol cells of a picture of `columns` x `rows` cells, its hinted texts and marks
// written as characters (LayOutHints) and their ink left out of the blocks around them
// (WithoutHintedInk). A framebuffer without hints gives its plain blocks.
std::vector<SymbolCell> AnnotatedSymbolCells(const pc::Framebuffer& framebuffer, int columns,
                                             int rows);

}  // namespace host
