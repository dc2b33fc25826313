/*
 * Resets the text screen and scrolls a rectangle of it in place.
 */
#include "pc/text_video.h"

#include <algorithm>

namespace pc {

void TextVideo::SetMode(std::uint8_t mode) {
  mode_ = mode;
  cells_.fill(Cell{});
  cursor_row_ = 0;
  cursor_column_ = 0;
  cursor_shape_ = CursorShape{};
}

void TextVideo::ScrollUp(const CellRect& rect, int lines, std::uint8_t attribute) {
  const int top = std::clamp(rect.top, 0, kRows - 1);
  const int bottom = std::clamp(rect.bottom, 0, kRows - 1);
  const int left = std::clamp(rect.left, 0, kColumns - 1);
  const int right = std::clamp(rect.right, 0, kColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  // Going down, each row is copied before it is overwritten. With rows 5 to 9 and 2 lines, rows 5
  // to 7 take 7 to 9, and 8 and 9 become blanks.
  for (int row = top; row <= bottom; ++row) {
    const int source = row + lines;
    for (int column = left; column <= right; ++column) {
      at(row, column) = source <= bottom ? at(source, column) : Cell{' ', attribute};
    }
  }
}

}  // namespace pc
