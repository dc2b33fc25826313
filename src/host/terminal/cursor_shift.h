#pragma once

#include <string>
#include <string_view>

namespace host {

// The terminal library's output moved down and right, for a library told of a terminal no
// larger than the part it draws on: every absolute cursor address in it (CUP and HVP, VPA,
// CHA and HPA, the scrolling region's rows of DECSTBM, and the column 0 that carriage return
// and NEL go to) gets the origin added; all else passes unchanged, escape sequences and
// strings (OSC, DCS) included. A sequence split between calls is held back until it is whole.
class CursorShift {
 public:
  // 0-based: where the library's row and column 0 are on the terminal.
  void SetOrigin(int top_row, int left_column);
  // `bytes` shifted, appended to `out`.
  void Shift(std::string_view bytes, std::string& out);

 private:
  enum class State { kText, kEscape, kControlSequence, kString, kStringEscape };

  void EndControlSequence(char final_byte, std::string& out);
  // "CSI <n> C": the cursor moved on from column 0 to the origin's.
  void AppendToLeftColumn(std::string& out) const;

  int top_row_ = 0;
  int left_column_ = 0;
  State state_ = State::kText;
  std::string sequence_;  // the control sequence's bytes after CSI, until its final byte
};

// The library's terminfo strings that place the cursor absolutely, padding left in; empty
// where the terminal has none.
struct CursorMoves {
  std::string cursor_address;   // cup
  std::string cursor_home;      // home
  std::string carriage_return;  // cr
  std::string column_address;   // hpa
  std::string row_address;      // vpa
  std::string scroll_region;    // csr
  std::string newline;          // nel
  std::string lower_left;       // ll
  std::string memory_address;   // mrcup
};

// Whether every absolute move the terminal's entry lets the library make is one that
// CursorShift moves: those of the ANSI terminals (xterm and its kind, the Linux console,
// tmux, screen, VT100 and later), and no move to the last row or of memory addressing.
bool CursorShiftMoves(const CursorMoves& moves);

}  // namespace host
