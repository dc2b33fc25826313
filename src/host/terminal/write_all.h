#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace host {

// What a descriptor that takes nothing for now (EAGAIN) means to WriteAll.
enum class WhenFull {
  kTryAgain,  // the terminal: its bytes must all go out
  kGiveUp,    // a signal handler: waiting there on a full pipe would never end
};

// Writes all of `bytes` to `fd`, again where a signal interrupted it; false when the
// descriptor fails or, with kGiveUp, is full. Calls nothing but write(2), so a signal handler
// may use it.
inline bool WriteAll(int fd, std::string_view bytes, WhenFull when_full = WhenFull::kTryAgain) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && (errno == EINTR || (errno == EAGAIN && when_full == WhenFull::kTryAgain))) {
      continue;
    }
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace host
