/*
 * Judges from the environment, the type of standard input and the terminals in reach whether a run
 * came over ssh without a terminal.
 */
#include "host/headless/no_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

bool AnyTerminal() {
  if (isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) return true;
  // Finds a controlling terminal even when all three descriptors are redirected.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  close(tty);
  return true;
}

}  // namespace

bool LikelySshWithoutTerminal(const EnvironmentReader& read) {
  const auto connection = read("SSH_CONNECTION");
  if (!connection || connection->empty()) return false;
  struct stat input {};
  if (fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode)) return false;
  return !AnyTerminal();
}

}  // namespace host
