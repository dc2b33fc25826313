#pragma once

#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/terminal/cursor_shift.h"

namespace host {

// ncurses's output taken through a pipe of its own and passed on to the terminal moved by a
// CursorShift, so that ncurses can be told of a terminal the size of the part it draws on.
// (ncurses writes to its output's descriptor itself, past the FILE it is given: no stream of
// ours would see the bytes.) Nothing reaches the terminal until PassOn, which the host calls
// before it writes to the terminal itself and before it waits.
class ShiftedCursesOutput {
 public:
  // nullptr where no pipe can be made with room for all ncurses writes at once (a whole
  // screen of its largest frame, in colours that change at every cell).
  static std::unique_ptr<ShiftedCursesOutput> Open(int terminal_fd);
  ~ShiftedCursesOutput();
  ShiftedCursesOutput(const ShiftedCursesOutput&) = delete;
  ShiftedCursesOutput& operator=(const ShiftedCursesOutput&) = delete;

  // The stream to give ncurses as its output.
  FILE* file() const { return file_; }
  // Passes on what ncurses has written so far, shifted.
  void PassOn();
  // What ncurses writes from now on is moved to (top_row, left_column); what it wrote
  // before goes on to where it was meant.
  void SetOrigin(int top_row, int left_column);

 private:
  ShiftedCursesOutput(int read_fd, FILE* file, int terminal_fd);

  int read_fd_;
  FILE* file_;
  int terminal_fd_;
  CursorShift shift_;
  std::string shifted_;  // kept between calls, for its memory
};

// The modes that ncurses gives a terminal for this program (raw(), noecho(), nonl() and its
// start: no echo, no CR and NL mapping on input or output), from the modes found, for the
// terminal ncurses cannot set them on when its output is a pipe.
termios ProgramModes(const termios& found);

}  // namespace host
