/*
 * Centres the PC's text screen on a terminal with room for it, or else words a request cut to the
 * terminal's width.
 */
#include "host/terminal/screen_layout.h"

#include "pc/text_video.h"

namespace host {

ScreenLayout LayOutScreen(int terminal_columns, int terminal_rows) {
  constexpr int kColumns = pc::TextVideo::kColumns;
  constexpr int kRows = pc::TextVideo::kRows;
  ScreenLayout layout;
  if (terminal_columns >= kColumns && terminal_rows >= kRows) {
    layout.fits = true;
    // Halves round down: 30 rows leave 5 spare, 2 above and 3 below.
    layout.top_row = (terminal_rows - kRows) / 2;
    layout.left_column = (terminal_columns - kColumns) / 2;
    return layout;
  }
  layout.request = "Please make the terminal at least " + std::to_string(kColumns) + " x " +
                   std::to_string(kRows) + " (now " + std::to_string(terminal_columns) + " x " +
                   std::to_string(terminal_rows) + ")";
  // A negative width would become a huge size in resize(), so it skips the cut; 0 empties the
  // text.
  if (terminal_columns >= 0 && static_cast<int>(layout.request.size()) > terminal_columns) {
    layout.request.resize(static_cast<std::size_t>(terminal_columns));
  }
  return layout;
}

}  // namespace host
