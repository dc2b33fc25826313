#include "host/printer/printer_command_group.h"

#include <signal.h>

#include <atomic>

namespace host {
namespace {

std::atomic<pid_t> g_printer_command_group{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from signal handlers");

}  // namespace

void SetPrinterCommandGroup(pid_t group) { g_printer_command_group.store(group); }

void StopPrinterCommandGroup() {
  if (const pid_t group = g_printer_command_group.load(); group > 0) {
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);
  }
}

}  // namespace host
