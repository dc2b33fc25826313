/*
 * Plays a terminal on a grid of cells, so that tests can read where output lands and on which
 * background. Feed runs each byte through a state machine whose state outlives the call, so a
 * sequence may be split between two calls. Characters go to Print, control bytes to Control and
 * finished control sequences to Sequence; these share the cursor, the scroll margins, the current
 * background and a pending wrap. Positions count from 0 here but from 1 in the sequences.
 * Foreground colours and other attributes are not kept.
 */
#include "host_terminal/terminal_model_support.h"

#include <algorithm>
#include <cstdlib>

namespace host_test {
namespace {

// An empty field counts as 0, so "5;;7" gives 5, 0, 7 and an empty string a single 0. When no
// semicolon is left, find returns npos, which min cuts to the string's end, and that ends the
// loop.
std::vector<int> Numbers(const std::string& parameters) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    numbers.push_back(end > start ? std::atoi(parameters.substr(start, end - start).c_str()) : 0);
    if (end == parameters.size()) return numbers;
    start = end + 1;
  }
}

// A 0 and a missing number both mean the default: 1 for moves and counts, while K and J pass 0 for
// their mode.
int First(const std::vector<int>& numbers, int fallback = 1) {
  return numbers.empty() || numbers[0] == 0 ? fallback : numbers[0];
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

TerminalModel::TerminalModel(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(columns * rows)),
      bottom_margin_(rows - 1) {}

void TerminalModel::Fill(char32_t character, const std::string& background) {
  std::fill(cells_.begin(), cells_.end(), Cell{character, background});
}

const TerminalModel::Cell& TerminalModel::at(int row, int column) const {
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

std::string TerminalModel::Text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < column + count && c < columns_; ++c)
    AppendUtf8(out, at(row, c).character);
  return out;
}

// Erased cells take the background now set, not the terminal's default, so an erase sent in a
// screen colour shows up as a stain. The range excludes end_column and is cut to the row.
void TerminalModel::Erase(int row, int first_column, int end_column) {
  for (int c = std::max(first_column, 0); c < std::min(end_column, columns_); ++c) {
    cells_[static_cast<std::size_t>(row * columns_ + c)] = {U' ', background_};
  }
}

void TerminalModel::ScrollUp(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    // From the top down, so that each row is copied before it is overwritten; ScrollDown goes the
    // other way for the same reason. The row left free is blanked in the current background.
    for (int r = top; r < bottom; ++r) {
      std::copy_n(cells_.begin() + (r + 1) * columns_, columns_, cells_.begin() + r * columns_);
    }
    Erase(bottom, 0, columns_);
  }
}

void TerminalModel::ScrollDown(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    for (int r = bottom; r > top; --r) {
      std::copy_n(cells_.begin() + (r - 1) * columns_, columns_, cells_.begin() + r * columns_);
    }
    Erase(top, 0, columns_);
  }
}

void TerminalModel::Print(char32_t character) {
  // A character in the last column leaves the cursor there, and the wrap waits for the next
  // character. On 80 columns the 80th stays at column 79 and the 81st starts the next row. Without
  // the wait, filling the bottom right cell would scroll the screen.
  if (wrap_pending_) {
    column_ = 0;
    Control('\n');
  }
  cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = {character, background_};
  last_printed_ = character;
  if (column_ == columns_ - 1) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void TerminalModel::Control(char byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      break;
    case '\n':
      // Only a line feed on the bottom margin scrolls. Below the margin the cursor moves on down
      // and stops at the last row.
      if (row_ == bottom_margin_) {
        ScrollUp(top_margin_, bottom_margin_, 1);
      } else if (row_ < rows_ - 1) {
        ++row_;
      }
      break;
    case '\b':
      if (column_ > 0) --column_;
      break;
    case '\t':
      // On to the next multiple of 8, so from column 10 to 16, but not past the last column.
      column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1);
      break;
    default:
      // Leaves before the reset below, so a bell between two characters keeps the pending wrap.
      return;  // the bell and the rest change nothing here
  }
  wrap_pending_ = false;
}

void TerminalModel::SetBackground(const std::vector<int>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0 || n == 49) {
      background_ = "default";
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      background_ = std::to_string(n);
    } else if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
      // The colour's own numbers must be stepped over, for a foreground too, or the 44 in 38;5;44
      // would be taken for a background. 48;5;21 is kept whole, as "48;5;21", so different colours
      // compare as different.
      const std::size_t count = numbers[i + 1] == 5 ? 2 : 4;  // 5;n or 2;r;g;b
      if (n == 48) {
        background_ = "48";
        for (std::size_t k = i + 1; k <= i + count && k < numbers.size(); ++k) {
          background_ += ";" + std::to_string(numbers[k]);
        }
      }
      i += count;
    }
  }
}

void TerminalModel::Sequence(char final_byte) {
  if (!sequence_.empty() && (sequence_[0] == '?' || sequence_[0] == '>' || sequence_[0] == '=')) {
    return;  // private modes: none moves the cursor here
  }
  const std::vector<int> numbers = Numbers(sequence_);
  const int n = First(numbers);
  const auto to_row = [this](int row) { row_ = std::clamp(row, 0, rows_ - 1); };
  const auto to_column = [this](int column) { column_ = std::clamp(column, 0, columns_ - 1); };
  wrap_pending_ = false;
  switch (final_byte) {
    case 'H':
    case 'f':
      to_row(First(numbers) - 1);
      to_column((numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1);
      break;
    case 'd':
      to_row(n - 1);
      break;
    case 'G':
    case '`':
      to_column(n - 1);
      break;
    case 'A':
      to_row(row_ - n);
      break;
    case 'B':
      to_row(row_ + n);
      break;
    case 'C':
      to_column(column_ + n);
      break;
    case 'D':
      to_column(column_ - n);
      break;
    case 'X':
      Erase(row_, column_, column_ + n);
      break;
    case 'K': {
      const int mode = First(numbers, 0);
      if (mode == 0) Erase(row_, column_, columns_);
      if (mode == 1) Erase(row_, 0, column_ + 1);
      if (mode == 2) Erase(row_, 0, columns_);
      break;
    }
    case 'J': {
      const int mode = First(numbers, 0);
      if (mode == 0) {
        Erase(row_, column_, columns_);
        for (int r = row_ + 1; r < rows_; ++r) Erase(r, 0, columns_);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) Erase(r, 0, columns_);
        Erase(row_, 0, column_ + 1);
      } else {
        for (int r = 0; r < rows_; ++r) Erase(r, 0, columns_);
      }
      break;
    }
    case 'r':
      // Margins are kept from 0 and include both ends: 5;20 becomes rows 4 to 19, and no numbers
      // mean the whole grid. Setting them also sends the cursor home.
      top_margin_ = First(numbers) - 1;
      bottom_margin_ = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : rows_) - 1;
      row_ = column_ = 0;
      break;
    case 'b':
      for (int i = 0; i < n; ++i) Print(last_printed_);
      break;
    case '@': {
      Cell* line = &cells_[static_cast<std::size_t>(row_ * columns_)];
      // Copied from the right end, as the ranges overlap; what passes the edge is lost. The count
      // is limited to the cells from the cursor on: at column 78 of 80, n = 5 moves nothing and
      // both cells are blanked.
      std::copy_backward(line + column_, line + columns_ - std::min(n, columns_ - column_),
                         line + columns_);
      Erase(row_, column_, column_ + n);
      break;
    }
    case 'P': {
      Cell* line = &cells_[static_cast<std::size_t>(row_ * columns_)];
      const int count = std::min(n, columns_ - column_);
      // With 80 columns, the cursor at 10 and n = 3, cells 13 to 79 move to 10 to 76, and 77 to 79
      // are blanked.
      std::copy(line + column_ + count, line + columns_, line + column_);
      Erase(row_, columns_ - count, columns_);
      break;
    }
    case 'L':
      // Inserting and deleting lines moves the rows from the cursor's down to the bottom margin;
      // with the cursor outside the margins neither does anything.
      if (row_ >= top_margin_ && row_ <= bottom_margin_) ScrollDown(row_, bottom_margin_, n);
      break;
    case 'M':
      if (row_ >= top_margin_ && row_ <= bottom_margin_) ScrollUp(row_, bottom_margin_, n);
      break;
    case 'S':
      ScrollUp(top_margin_, bottom_margin_, n);
      break;
    case 'T':
      ScrollDown(top_margin_, bottom_margin_, n);
      break;
    case 'm':
      SetBackground(sequence_.empty() ? std::vector<int>{0} : numbers);
      break;
    default:
      break;  // window operations and the rest
  }
}

void TerminalModel::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto u = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::kText:
        if (utf8_left_ > 0 && (u & 0xC0) == 0x80) {
          utf8_ = (utf8_ << 6) | (u & 0x3F);
          if (--utf8_left_ == 0) Print(utf8_);
        } else if (u == 0x1B) {
          state_ = State::kEscape;
        } else if (u < 0x20 || u == 0x7F) {
          Control(byte);
        } else if (u < 0x80) {
          Print(u);
        } else {
          // The first byte tells how many follow and holds the top bits. For E2 94 80, E2 leaves
          // two to come and the value 2; 94 makes it 0x94, and 80 makes it 0x2500, which is then
          // printed.
          utf8_left_ = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : 1;
          utf8_ = u & (u >= 0xF0 ? 0x07 : u >= 0xE0 ? 0x0F : 0x1F);
        }
        break;
      case State::kEscape:
        state_ = State::kText;
        if (byte == '[') {
          sequence_.clear();
          state_ = State::kControlSequence;
        } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
          // These open strings, such as window titles, which are skipped up to a bell or an escape
          // and backslash, so that their text is not printed in the cells.
          state_ = State::kString;
        } else if (byte == '(' || byte == ')' || byte == '*' || byte == '+') {
          state_ = State::kCharset;
        } else if (byte == '7') {
          saved_row_ = row_;
          saved_column_ = column_;
        } else if (byte == '8') {
          row_ = saved_row_;
          column_ = saved_column_;
        } else if (byte == 'E') {
          column_ = 0;
          Control('\n');
        } else if (byte == 'D') {
          Control('\n');
        } else if (byte == 'M') {
          if (row_ == top_margin_) {
            ScrollDown(top_margin_, bottom_margin_, 1);
          } else if (row_ > 0) {
            --row_;
          }
        }
        break;
      case State::kCharset:
        state_ = State::kText;
        break;
      case State::kControlSequence:
        // A byte from 0x40 to 0x7E ends the sequence and names its action. Those before it,
        // digits, semicolons or a leading question mark, gather in sequence_ for Sequence to read.
        if (u >= 0x40 && u <= 0x7E) {
          Sequence(byte);
          state_ = State::kText;
        } else {
          sequence_ += byte;
        }
        break;
      case State::kString:
        if (byte == '\x07') state_ = State::kText;
        if (byte == '\x1b') state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        state_ = byte == '\\' ? State::kText : State::kString;
        break;
    }
  }
}

}  // namespace host_test
