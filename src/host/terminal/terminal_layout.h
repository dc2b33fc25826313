#pragma once

#include <string>

namespace host {

// Where the PC's 80 x 25 screen goes on a terminal of a given size.
struct ScreenLayout {
  bool fits = false;
  int top_row = 0;      // 0-based terminal row of the PC's row 0, when it fits
  int left_column = 0;  // 0-based terminal column of the PC's column 0
  // When it does not fit: the one line that asks for a larger terminal, in the longest form
  // that fits its width.
  std::string request;
};

// Centres the screen on a larger terminal; on a smaller one, asks for more room.
ScreenLayout LayOutScreen(int terminal_columns, int terminal_rows);

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The terminal's size as the kernel reports it, where it is known. A serial line or a
// container's terminal may report 0 x 0, which means unknown: each unknown one is then the
// COLUMNS or LINES the user set, else the screen's own 80 or 25.
TerminalSize KnownSize(TerminalSize reported, const char* columns_variable,
                       const char* lines_variable);

// The largest terminal the program draws on: the terminal library keeps a few copies of every
// cell, and a terminal of 65535 x 65535 would want gigabytes for a screen of 80 x 25.
inline constexpr TerminalSize kLargestTerminal{1000, 1000};
bool TooLarge(TerminalSize size);
// `size` within kLargestTerminal: a terminal made larger while the program runs is drawn on
// in its top-left part.
TerminalSize WithinLargest(TerminalSize size);

// The part of a terminal the terminal library is told of: from the top-left corner to a row
// and a column past the PC's screen (all of a terminal it does not fit), so that the library
// keeps, clears and compares none of the blank margin right of and below the screen. The spare
// row and column keep the library from taking the screen's last row for the terminal's
// (where a line feed would scroll) or its last column for the right margin (where the cursor
// would wrap).
TerminalSize CursesArea(TerminalSize terminal);

// Where the terminal library draws when its output is moved (CursorShift): it is told of a
// terminal of `size`, whose top-left corner is (top_row, left_column) of the real one.
struct CursesFrame {
  TerminalSize size;
  int top_row = 0;
  int left_column = 0;
  friend bool operator==(const CursesFrame&, const CursesFrame&) = default;
};

// The PC's screen with the spare row and column of CursesArea and a spare column left of it
// (where the terminal has them): the library then knows nothing of the margin left of and
// above the screen either. The spare cells are blank in the terminal's own colours, so that
// the library clears to a line's ends, and to the screen's end, only in those (an erase it
// believes ends at its edge goes on over the margin). All of a terminal the screen does not
// fit.
CursesFrame ShiftedCursesFrame(TerminalSize terminal);

}  // namespace host
