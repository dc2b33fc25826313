#pragma once

#include <string>

namespace picture {

// CUP: the cursor to a 0-based row and column.
inline std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace picture
