#pragma once

#include <string>

namespace host {

// Where the PC's 80 x 25 screen goes on a terminal of a given size.
struct ScreenLayout {
  bool fits = false;
  int top_row = 0;      // 0-based terminal row of the PC's row 0, when it fits
  int left_column = 0;  // 0-based terminal column of the PC's column 0
  // When it does not fit: the one line that asks for a larger terminal, cut to its width.
  std::string request;
};

// Centres the screen on a larger terminal; on a smaller one, asks for more room.
ScreenLayout LayOutScreen(int terminal_columns, int terminal_rows);

}  // namespace host
