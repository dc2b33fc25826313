#pragma once

#include <array>
#include <cstdint>

#include "pc/text_attribute.h"

namespace pc {

// One character cell of the colour text buffer at B800h: the character code (code page 437)
// and its attribute byte (pc/text_attribute.h).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = attribute::kNormal;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The BIOS cursor type: start and end scan lines. A start line with bit 5 set switches the
// cursor off, which is how programs hide it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  bool visible() const { return (start & 0x20) == 0; }
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// A rectangle of text cells, 0-based and inclusive, as the BIOS scroll service takes it.
struct CellRect {
  int top = 0;
  int left = 0;
  int bottom = 24;
  int right = 79;
};

// Text video memory of a colour VGA in mode 3: 80 x 25 cells, the hardware cursor, and the
// few BIOS video services that act on them. Rows and columns are 0-based, as in the BIOS.
class TextVideo {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr std::uint8_t kColourTextMode = 3;
  // The monochrome adapter's 80 x 25 text mode, its buffer at B000h.
  static constexpr std::uint8_t kMonochromeTextMode = 7;

  TextVideo() { SetMode(kColourTextMode); }

  // BIOS set video mode (int 10h, AH = 00h): the buffer is cleared to blanks in attribute
  // 07h, the cursor goes home with the default shape.
  void SetMode(std::uint8_t mode);
  std::uint8_t mode() const { return mode_; }

  Cell& at(int row, int column) { return cells_[Index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[Index(row, column)]; }

  // BIOS scroll up (int 10h, AH = 06h): moves the rectangle's rows up by `lines`, filling the
  // freed rows with blanks in `attribute`; 0 lines (or more than the rectangle holds) clears it.
  void ScrollUp(const CellRect& rect, int lines, std::uint8_t attribute);

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  void SetCursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }
  CursorShape cursor_shape() const { return cursor_shape_; }
  void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }

  // BIOS teletype output of BEL: the speaker beeps. Hosts ring their own bell once for every
  // count they have not rung yet.
  void RingBell() { ++bells_rung_; }
  std::uint32_t bells_rung() const { return bells_rung_; }

  const std::array<Cell, kColumns * kRows>& cells() const { return cells_; }

 private:
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>(row * kColumns + column);
  }

  std::array<Cell, kColumns * kRows> cells_{};
  std::uint8_t mode_ = kColourTextMode;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  CursorShape cursor_shape_{};
  std::uint32_t bells_rung_ = 0;
};

}  // namespace pc
