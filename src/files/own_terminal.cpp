/*
 * Recognizes the program's own terminal by device number, not by name; both overloads stat their
 * argument into one shared test, and a failed stat answers false.
 */
#include "files/own_terminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace files {
namespace {

bool IsOwnTerminalDevice(const struct stat& info) {
  if (!S_ISCHR(info.st_mode)) return false;
  constexpr unsigned kTtyMajor = 5;  // /dev/tty: the controlling terminal, whatever it is
  if (major(info.st_rdev) == kTtyMajor && minor(info.st_rdev) == 0) return true;
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    // Without isatty, input redirected from /dev/null would make /dev/null itself count as the
    // terminal.
    if (isatty(standard) && fstat(standard, &own) == 0 && own.st_rdev == info.st_rdev) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsOwnTerminal(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && IsOwnTerminalDevice(info);
}

bool IsOwnTerminal(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && IsOwnTerminalDevice(info);
}

}  // namespace files
