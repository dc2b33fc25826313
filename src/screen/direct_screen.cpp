/*
 * Works on the cells of the emulated text buffer directly: it writes text, saves and restores
 * rectangles, draws boxes and converts attributes and cursor values. Positions are 1-based screen
 * coordinates, turned into one linear offset with the current column count, and cell access goes
 * through CellAt, which refuses offsets outside the buffer. Saving and restoring walk a rectangle
 * in the same row order and share the buffer and its heap account. Writers store attributes as
 * given, so colour mapping is a separate step for the caller.
 */
#include "screen/direct_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "pc/text_attribute.h"

namespace screen {

namespace {

constexpr int kBufferCells = pc::TextVideo::kColumns * pc::TextVideo::kRows;
// Horizontal lines are built in an 80-character buffer, as wide as the screen.
constexpr int kLineBufferSize = 80;

// Colour numbers as a monochrome monitor can show them: black, underline, normal, bright.
constexpr std::array<std::uint8_t, 16> kMonochromeTable{0, 1, 7, 7, 7, 7, 7,  7,
                                                        7, 7, 7, 7, 7, 7, 15, 15};

// The cell at a linear offset (in cells) into the text buffer; nullptr outside it, so that no
// write or read ever leaves the 80 x 25 cells.
pc::Cell* CellAt(pc::TextVideo& text, long offset) {
  if (offset < 0 || offset >= kBufferCells) return nullptr;
  const int index = static_cast<int>(offset);
  return &text.at(index / pc::TextVideo::kColumns, index % pc::TextVideo::kColumns);
}

}  // namespace

// Only the offset advances, so text passing the last column goes on in the next row; at 80
// columns, row 2, column 5 starts at offset 84. The cursor does not move, and control characters
// are stored as cells rather than obeyed.
void DirectScreen::WriteAt(std::string_view text, int row, int column, std::uint8_t attribute) {
  pc::TextVideo& video = screen_.machine().text;
  // Snow checking is never on for the emulated VGA, so every cell is written at once.
  long offset = static_cast<long>(row - 1) * screen_.state().columns + (column - 1);
  for (const char c : text) {
    // Offsets only grow, so nothing after this point can land. A negative offset does not end the
    // loop, because later characters may still reach cell 0.
    if (offset >= kBufferCells) break;
    if (pc::Cell* cell = CellAt(video, offset)) {
      *cell = {static_cast<std::uint8_t>(c), attribute};
    }
    ++offset;
  }
}

bool DirectScreen::SaveRegion(int x1, int y1, int x2, int y2, bool allocate, RegionBuffer& buffer) {
  // Both corners belong to the region, hence the + 1; reversed corners count as size 0 instead of
  // going negative.
  const int width = std::max(0, x2 - x1 + 1);
  const int height = std::max(0, y2 - y1 + 1);
  const std::size_t cell_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (allocate) {
    // Two bytes a cell, character and attribute: a full 80 x 25 screen takes 4000. The check comes
    // before any change, so a false return leaves heap and buffer as they were.
    const std::size_t bytes = cell_count * 2;
    pc::Heap& heap = screen_.machine().heap;
    if (heap.MaxAvail() < bytes) return false;
    heap.Take(bytes);
    buffer = SavedRegion{std::vector<pc::Cell>(cell_count), bytes};
  } else if (!buffer) {
    buffer = SavedRegion{};
  }
  // The buffer only grows here, so a smaller region saved into a reused buffer leaves older cells
  // behind its own.
  if (buffer->cells.size() < cell_count) buffer->cells.resize(cell_count);

  pc::TextVideo& video = screen_.machine().text;
  const int columns = screen_.state().columns;
  std::size_t next = 0;
  for (int y = y1; y <= y2; ++y) {
    const long row_offset = static_cast<long>(y - 1) * columns + (x1 - 1);
    for (int i = 0; i < width; ++i, ++next) {
      // Cells off the screen are stored as blanks of type Cell rather than skipped, so that `next`
      // keeps matching the position in the rectangle.
      const pc::Cell* cell = CellAt(video, row_offset + i);
      buffer->cells[next] = cell != nullptr ? *cell : pc::Cell{};
    }
  }
  return true;
}

// Rows are split by the width passed here, so the rectangle must be as wide as the saved one; with
// the same size at another place the picture is moved.
void DirectScreen::RestoreRegion(int x1, int y1, int x2, int y2, bool release,
                                 RegionBuffer& buffer) {
  if (!buffer) return;
  const int width = std::max(0, x2 - x1 + 1);
  pc::TextVideo& video = screen_.machine().text;
  const int columns = screen_.state().columns;
  std::size_t next = 0;
  for (int y = y1; y <= y2; ++y) {
    const long row_offset = static_cast<long>(y - 1) * columns + (x1 - 1);
    for (int i = 0; i < width && next < buffer->cells.size(); ++i, ++next) {
      if (pc::Cell* cell = CellAt(video, row_offset + i)) *cell = buffer->cells[next];
    }
  }
  // Gives back the byte count noted when the region was saved. The reset makes a second call
  // return at the top, so the bytes are not returned twice.
  if (release) {
    screen_.machine().heap.Give(buffer->heap_bytes);
    buffer.reset();
  }
}

void DirectScreen::DrawBox(int x1, int y1, int x2, int y2, std::uint8_t frame_attribute,
                           std::uint8_t title_attribute, std::string_view title) {
  const int width = x2 - x1 + 1;
  // Leaves room for two corners in the line buffer; a box narrower than two columns still gets
  // both corners.
  const int inner = std::clamp(width - 2, 0, kLineBufferSize - 2);
  const auto line = [&](std::uint8_t left, std::uint8_t right) {
    std::string text;
    text.push_back(static_cast<char>(left));
    text.append(static_cast<std::size_t>(inner), static_cast<char>(frame_.horizontal));
    text.push_back(static_cast<char>(right));
    return text;
  };
  WriteAt(line(frame_.top_left, frame_.top_right), y1, x1, frame_attribute);
  const std::string vertical(1, static_cast<char>(frame_.vertical));
  // The corner rows are left out, and the cells between the sides keep what they show.
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    WriteAt(vertical, y, x1, frame_attribute);
    WriteAt(vertical, y, x2, frame_attribute);
  }
  WriteAt(line(frame_.bottom_left, frame_.bottom_right), y2, x1, frame_attribute);
  // Comes last because it overwrites part of the top line. For columns 10 to 29 and a title of 4
  // characters it starts at 10 + (20 - 4) / 2 = 18; an odd spare column falls on the right.
  if (!title.empty()) {
    const std::string_view cut = title.substr(0, static_cast<std::size_t>(inner));
    const int length = static_cast<int>(cut.size());
    WriteAt(cut, y1, x1 + (width - length) / 2, title_attribute);
  }
}

std::uint8_t DirectScreen::MapColour(std::uint8_t attribute) const {
  if (!colour_mapping) return attribute;
  const std::uint8_t mode = static_cast<std::uint8_t>(screen_.state().mode_word & 0xFF);
  // The high nibble goes through the table whole: outside monochrome mode the blink bit is
  // mapped as a background intensity.
  std::uint8_t foreground = attribute & pc::attribute::kForegroundMask;
  std::uint8_t background = attribute >> pc::attribute::kBackgroundShift;
  // Other modes keep their colours. In mode 2, 0x1E becomes 0x1F: foreground 14 maps to 15,
  // background 1 stays 1.
  if (mode != 0 && mode != 2 && mode != pc::TextVideo::kMonochromeTextMode) return attribute;
  foreground = kMonochromeTable[foreground];
  background = kMonochromeTable[background];
  if (mode == pc::TextVideo::kMonochromeTextMode) {
    // The table can give 15 for a background; masked, it becomes 7 and meets the reverse video
    // test below.
    background &= pc::attribute::kBackgroundMask >> pc::attribute::kBackgroundShift;
    // A monochrome monitor knows normal, bright and reverse video; anything on a light
    // background, or black text, becomes reverse video.
    if (foreground != 0 || background != 0) {
      if (foreground == 0 || background == 7) {
        return static_cast<std::uint8_t>(pc::attribute::kReverse |
                                         (attribute & pc::attribute::kBlinkBit));
      }
      // Only backgrounds 0 and 1 get this far, and both end as black: 0x1E becomes 0x0F, while
      // 0x4E, whose background maps to 7, has already returned as reverse video.
      background = 0;
    }
    // Blink is taken from the original attribute, since the mapped background no longer carries
    // it.
    return static_cast<std::uint8_t>(foreground | (background << pc::attribute::kBackgroundShift) |
                                     (attribute & pc::attribute::kBlinkBit));
  }
  return static_cast<std::uint8_t>(foreground | (background << pc::attribute::kBackgroundShift));
}

// Packs the 0-based cursor as 1-based row in the high byte and column in the low byte: row 0,
// column 4 gives 0x0105. The shape holds start line over end line. RestoreCursor unpacks both the
// same way.
void DirectScreen::GetCursor(std::uint16_t& position, std::uint16_t& shape) const {
  const pc::TextVideo& text = screen_.machine().text;
  const auto row = static_cast<std::uint8_t>(text.cursor_row() + 1);
  const auto column = static_cast<std::uint8_t>(text.cursor_column() + 1);
  position = static_cast<std::uint16_t>(row << 8 | column);
  const pc::CursorShape cursor = text.cursor_shape();
  shape = static_cast<std::uint16_t>(cursor.start << 8 | cursor.end);
}

void DirectScreen::SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  screen_.machine().text.SetCursorShape({start_line, end_line});
}

void DirectScreen::RestoreCursor(std::uint16_t position, std::uint16_t shape) {
  SetCursorShape(static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape & 0xFF));
  // The move takes the column first, so the low byte precedes the high one.
  screen_.MoveCursorAbs(position & 0xFF, position >> 8);
}

}  // namespace screen
