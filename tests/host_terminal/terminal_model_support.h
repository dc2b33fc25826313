#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host_test {

// A terminal of xterm's kind played in memory, enough to read back what the terminal host
// draws: the cursor moves, erases, scrolling region, insertions and deletions and SGR
// backgrounds that ncurses and the host send for xterm-256color. Erases fill with the
// background they are sent in (xterm's bce), as the colour a margin could be stained with.
class TerminalModel {
 public:
  struct Cell {
    char32_t character = U' ';
    std::string background = "default";  // the SGR parameters that set it, "48;5;16" or "44"
  };

  TerminalModel(int columns, int rows);
  void Feed(std::string_view bytes);
  // Every cell `character` in `background`: what a terminal may show before it is drawn on.
  void Fill(char32_t character, const std::string& background);

  const Cell& at(int row, int column) const;
  // Row `row` from `column`, `count` characters, as UTF-8.
  std::string Text(int row, int column, int count) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }

 private:
  enum class State { kText, kEscape, kCharset, kControlSequence, kString, kStringEscape };

  void Print(char32_t character);
  void Control(char byte);
  void Sequence(char final_byte);
  void Erase(int row, int first_column, int end_column);
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  void SetBackground(const std::vector<int>& numbers);

  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  int top_margin_ = 0;
  int bottom_margin_;
  std::string background_ = "default";
  char32_t last_printed_ = U' ';
  int saved_row_ = 0;
  int saved_column_ = 0;
  State state_ = State::kText;
  std::string sequence_;
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
};

}  // namespace host_test
