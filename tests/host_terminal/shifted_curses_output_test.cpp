#include "host/terminal/shifted_curses_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ncurses.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host_terminal/pseudo_terminal_support.h"

namespace host {
namespace {

// A pipe standing in for the terminal: what reaches it is read back.
class TerminalPipe {
 public:
  // Non-blocking, so that Read stops once the pipe is empty: its write end is still open, and a
  // blocking read would wait for ever.
  TerminalPipe() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~TerminalPipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  int fd() const { return ends_[1]; }
  std::string Read() {
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends_[0], buffer, sizeof buffer)) > 0)
      got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }

 private:
  int ends_[2] = {-1, -1};
};

void Write(FILE* file, const std::string& bytes) {
  // As ncurses writes: to the descriptor, past the stream.
  ASSERT_EQ(write(fileno(file), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class ShiftedCursesOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(output, nullptr); }

  // Declared before output, as members are initialised in order and output is opened on this
  // pipe's descriptor.
  TerminalPipe terminal;
  const std::unique_ptr<ShiftedCursesOutput> output = ShiftedCursesOutput::Open(terminal.fd());
};

TEST_F(ShiftedCursesOutputTest, NothingArrivesBeforeItIsPassedOnAndThenShifted) {
  output->SetOrigin(17, 60);
  Write(output->file(), "\x1b[1;1Hab\r");
  EXPECT_EQ(terminal.Read(), "");
  output->PassOn();
  // Row 1 + 17 and column 1 + 60 give 18;61. A bare carriage return lands in the terminal's first
  // column, so a move 60 to the right must follow it.
  EXPECT_EQ(terminal.Read(), "\x1b[18;61Hab\r\x1b[60C");
}

TEST_F(ShiftedCursesOutputTest, WhatWasWrittenBeforeANewOriginGoesWhereItWasMeant) {
  output->SetOrigin(17, 60);
  Write(output->file(), "\x1b[2;3H");
  output->SetOrigin(0, 0);  // a resize to 80 x 25
  Write(output->file(), "\x1b[2;3H");
  output->PassOn();
  // The origin counts at the time of writing: 2 + 17 and 3 + 60 for the first move, nothing added
  // for the second.
  EXPECT_EQ(terminal.Read(), "\x1b[19;63H\x1b[2;3H");
}

// The modes a pseudo-terminal gets from ncurses set up as the terminal host sets it up.
termios ModesNcursesSets(int terminal_fd) {
  // Duplicates, so that closing the streams leaves the caller's descriptor open.
  FILE* input = fdopen(dup(terminal_fd), "r");
  FILE* output = fdopen(dup(terminal_fd), "w");
  SCREEN* screen = newterm("xterm-256color", output, input);
  EXPECT_NE(screen, nullptr);
  termios modes{};
  if (screen != nullptr) {
    set_term(screen);
    raw();
    noecho();
    nonl();
    // Read before endwin, which puts the terminal's earlier modes back.
    tcgetattr(terminal_fd, &modes);
    endwin();
    delscreen(screen);
  }
  std::fclose(input);
  std::fclose(output);
  return modes;
}

TEST(ProgramModesTest, AreThoseNcursesSets) {
  host_test::PseudoTerminal pty(80, 25);
  const int terminal = pty.terminal();
  // Every flag ncurses might clear set, and a few it must leave.
  termios found{};
  ASSERT_EQ(tcgetattr(terminal, &found), 0);
  found.c_iflag |= ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK | ISTRIP | IUTF8;
  found.c_oflag |= OPOST | ONLCR;
  found.c_lflag |= ICANON | ISIG | IEXTEN | ECHO | ECHONL | ECHOE | ECHOK;
  found.c_cc[VMIN] = 4;
  found.c_cc[VTIME] = 3;
  ASSERT_EQ(tcsetattr(terminal, TCSANOW, &found), 0);
  // Read back because tcsetattr succeeds even if only some changes were made; both sides must
  // start from the modes really in force.
  ASSERT_EQ(tcgetattr(terminal, &found), 0);

  const termios by_ncurses = ModesNcursesSets(terminal);
  const termios ours = ProgramModes(found);
  EXPECT_EQ(ours.c_iflag, by_ncurses.c_iflag);
  EXPECT_EQ(ours.c_oflag, by_ncurses.c_oflag);
  EXPECT_EQ(ours.c_lflag, by_ncurses.c_lflag);
  EXPECT_EQ(ours.c_cflag, by_ncurses.c_cflag);
  EXPECT_EQ(ours.c_cc[VMIN], by_ncurses.c_cc[VMIN]);
  EXPECT_EQ(ours.c_cc[VTIME], by_ncurses.c_cc[VTIME]);
}

}  // namespace
}  // namespace host
