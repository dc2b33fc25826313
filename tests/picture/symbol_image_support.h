#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace picture_test {

// Symbols output written to a terminal of `columns` x `rows` cells and read back as a picture
// of 2 x 2 pixels per cell ('#' lit, '.' dark), from the half and quadrant blocks and the
// colours they are drawn in. A colour is lit unless it is black. `error` tells what could
// not be read (an unknown symbol, a sequence other than a cursor move or colours).
struct SymbolPicture {
  std::vector<std::string> rows;
  std::string error;
};

SymbolPicture DecodeSymbols(std::string_view bytes, int columns, int rows);

}  // namespace picture_test
