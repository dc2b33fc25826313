#include "host/terminal/shifted_curses_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/terminal/write_all.h"

namespace host {
namespace {

// The most a pipe is asked to hold, and the least it must: ncurses writes a refresh of its
// frame (at most 81 x 26 cells when it is shifted) in one go, and a cell whose colours and
// attributes differ from the last takes some 30 bytes.
constexpr int kPipeBytes = 1 << 20;
constexpr int kLeastPipeBytes = 256 * 1024;

}  // namespace

std::unique_ptr<ShiftedCursesOutput> ShiftedCursesOutput::Open(int terminal_fd) {
  int ends[2];
  // Close-on-exec: a printer command must not get them.
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  const int room = fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
  const int flags = fcntl(ends[0], F_GETFL);
  // The reading end does not block: PassOn takes what is there. The writing end does, as a
  // terminal would.
  FILE* file =
      room >= kLeastPipeBytes && flags >= 0 && fcntl(ends[0], F_SETFL, flags | O_NONBLOCK) == 0
          ? fdopen(ends[1], "w")
          : nullptr;
  if (file == nullptr) {
    close(ends[0]);
    close(ends[1]);
    return nullptr;
  }
  return std::unique_ptr<ShiftedCursesOutput>(new ShiftedCursesOutput(ends[0], file, terminal_fd));
}

ShiftedCursesOutput::ShiftedCursesOutput(int read_fd, FILE* file, int terminal_fd)
    : read_fd_(read_fd), file_(file), terminal_fd_(terminal_fd) {}

ShiftedCursesOutput::~ShiftedCursesOutput() {
  std::fclose(file_);
  close(read_fd_);
}

void ShiftedCursesOutput::PassOn() {
  std::fflush(file_);
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(read_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    shifted_.clear();
    shift_.Shift(std::string_view(buffer, static_cast<std::size_t>(got)), shifted_);
    WriteAll(terminal_fd_, shifted_);
  }
}

void ShiftedCursesOutput::SetOrigin(int top_row, int left_column) {
  PassOn();
  shift_.SetOrigin(top_row, left_column);
}

termios ProgramModes(const termios& found) {
  termios modes = found;
  // raw(): keys as bytes, one at a time, no signals or flow control from them.
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  // noecho() and the start: nothing echoed, CR and NL left as they are both ways.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  return modes;
}

}  // namespace host
