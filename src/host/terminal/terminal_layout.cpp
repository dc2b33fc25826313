/*
 * Works out sizes and positions by arithmetic alone, keeping no state and calling no terminal.
 * LayOutScreen decides whether the PC's screen fits and where it is centred. CursesArea and
 * ShiftedCursesFrame start from that answer, so the areas they give the library agree with it.
 */
#include "host/terminal/terminal_layout.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "pc/text_video.h"

namespace host {
namespace {

constexpr int kColumns = pc::TextVideo::kColumns;
constexpr int kRows = pc::TextVideo::kRows;

// A whole positive number from the environment, or 0.
int PositiveNumber(const char* text) {
  if (text == nullptr) return 0;
  const std::string_view digits(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too big for int comes back as an error, and the test of `end` refuses trailing text:
  // "120" gives 120, "120x" gives 0.
  if (error != std::errc{} || end != digits.data() + digits.size() || value <= 0) return 0;
  return value;
}

}  // namespace

ScreenLayout LayOutScreen(int terminal_columns, int terminal_rows) {
  ScreenLayout layout;
  if (terminal_columns >= kColumns && terminal_rows >= kRows) {
    layout.fits = true;
    // An odd spare row goes below: of 30 rows 5 are spare, 2 above and 3 below.
    layout.top_row = (terminal_rows - kRows) / 2;
    layout.left_column = (terminal_columns - kColumns) / 2;
    return layout;
  }
  const std::string size = std::to_string(kColumns) + " x " + std::to_string(kRows);
  const std::string now =
      " (now " + std::to_string(terminal_columns) + " x " + std::to_string(terminal_rows) + ")";
  // The longest form that fits the terminal's width; the shortest one cut to it at worst.
  const std::string forms[] = {"Please make the terminal at least " + size + now,
                               "Please make the terminal at least " + size, size + " please"};
  for (const std::string& form : forms) {
    layout.request = form;
    // A negative width takes the first form, so it never reaches the cast to size_t below.
    if (terminal_columns < 0 || static_cast<int>(form.size()) <= terminal_columns) return layout;
  }
  // The width is 0 to 13 here and `request` holds the 14 characters of "80 x 25 please", so this
  // only shortens it.
  layout.request.resize(static_cast<std::size_t>(terminal_columns));
  return layout;
}

TerminalSize KnownSize(TerminalSize reported, const char* columns_variable,
                       const char* lines_variable) {
  const auto known = [](int reported_value, const char* variable, int assumed) {
    if (reported_value > 0) return reported_value;
    const int from_variable = PositiveNumber(variable);
    return from_variable > 0 ? from_variable : assumed;
  };
  return {known(reported.columns, columns_variable, kColumns),
          known(reported.rows, lines_variable, kRows)};
}

bool TooLarge(TerminalSize size) {
  return size.columns > kLargestTerminal.columns || size.rows > kLargestTerminal.rows;
}

TerminalSize WithinLargest(TerminalSize size) {
  return {std::min(size.columns, kLargestTerminal.columns),
          std::min(size.rows, kLargestTerminal.rows)};
}

TerminalSize CursesArea(TerminalSize terminal) {
  const ScreenLayout layout = LayOutScreen(terminal.columns, terminal.rows);
  if (!layout.fits) return terminal;
  // On 100 x 30 the screen starts at column 10, row 2, which gives 91 x 28; on exactly 80 x 25 the
  // minimum leaves no spare cells.
  return {std::min(terminal.columns, layout.left_column + kColumns + 1),
          std::min(terminal.rows, layout.top_row + kRows + 1)};
}

CursesFrame ShiftedCursesFrame(TerminalSize terminal) {
  const ScreenLayout layout = LayOutScreen(terminal.columns, terminal.rows);
  if (!layout.fits) return {terminal, 0, 0};
  // On 100 x 30 the frame starts at column 9 and is 82 x 26; with no left margin it starts at 0.
  const int left_column = std::max(layout.left_column - 1, 0);
  return {
      {std::min(terminal.columns - left_column, layout.left_column - left_column + kColumns + 1),
       std::min(terminal.rows - layout.top_row, kRows + 1)},
      layout.top_row,
      left_column};
}

}  // namespace host
