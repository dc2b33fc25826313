#pragma once

#include <string>

namespace files {

// Whether the file open on `fd`, or named by `path` (links followed), is the terminal the
// program runs in: /dev/tty, or the device of its standard input, output or error when that is
// a terminal (as /dev/stdin, /proc/self/fd/0 or /dev/pts/N name it). Neither is a file to read
// data from or to print into.
bool IsOwnTerminal(int fd);
bool IsOwnTerminal(const std::string& path);

}  // namespace files
