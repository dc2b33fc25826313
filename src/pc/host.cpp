/*
 * Blocks in poll without a timeout; meanwhile the keyboard goes unread.
 */
#include "pc/host.h"

#include <poll.h>

namespace pc {

void Host::WaitForFile(Machine&, int fd) {
  pollfd file{fd, POLLIN, 0};
  poll(&file, 1, -1);
}

}  // namespace pc
