/*
 * Opens a pseudo-terminal pair, sets its size and collects from the master end what was written to
 * the terminal end.
 */
#include "host_terminal/pseudo_terminal_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace host_test {

PseudoTerminal::PseudoTerminal(int columns, int rows) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master_, 0);
  EXPECT_EQ(grantpt(master_), 0);
  EXPECT_EQ(unlockpt(master_), 0);
  // Opening this end works only after unlockpt; O_NOCTTY keeps it from becoming the process's
  // controlling terminal.
  terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  EXPECT_GE(terminal_, 0);
  // Lets Read stop once nothing is waiting, where a blocking read would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  Resize(columns, rows);
}

PseudoTerminal::~PseudoTerminal() {
  close(terminal_);
  close(master_);
}

void PseudoTerminal::Resize(int columns, int rows) {
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
}

std::string PseudoTerminal::Read() {
  std::string got;
  char buffer[8192];
  ssize_t n;
  while ((n = read(master_, buffer, sizeof buffer)) > 0)
    got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

}  // namespace host_test
