#include "host/printer/printer_command_group.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "host/terminating_signals.h"

namespace host {
namespace {

std::atomic<pid_t> g_printer_command_group{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from signal handlers");

// The same waits as the printer command's own stop, in steps a handler can take.
constexpr int kStopWaitMs = 1000;
constexpr int kKilledWaitMs = 500;
constexpr int kStepMs = 10;

void SleepMs(int milliseconds) {
  timespec step{0, static_cast<long>(milliseconds) * 1'000'000L};
  nanosleep(&step, nullptr);
}

// Whether no process of the group is left, the ended ones reaped (the program is subreaper of
// all that the command started, so they all come to it).
bool GroupGone(pid_t group) {
  while (waitpid(-group, nullptr, WNOHANG) > 0) {
  }
  return kill(-group, 0) != 0 && errno == ESRCH;
}

// Waits up to `limit_ms` for the group to be gone.
bool AwaitGroupGone(pid_t group, int limit_ms) {
  for (int waited = 0; waited < limit_ms; waited += kStepMs) {
    if (GroupGone(group)) return true;
    SleepMs(kStepMs);
  }
  return GroupGone(group);
}

void OnTerminatingSignal(int signal_number) {
  StopPrinterCommandGroup();
  ReRaiseWithDefault(signal_number);
}

void OnChildEnded(int) {
  const int saved_errno = errno;
  const pid_t running = g_printer_command_group.load();
  for (;;) {
    // A look first, without reaping: the running command's end is its sink's to take.
    siginfo_t info{};
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) break;
    if (info.si_pid == running) break;
    waitpid(info.si_pid, nullptr, WNOHANG);
  }
  errno = saved_errno;
}

}  // namespace

void SetPrinterCommandGroup(pid_t group) { g_printer_command_group.store(group); }

void StopPrinterCommandGroup() {
  const pid_t group = g_printer_command_group.exchange(0);
  if (group <= 0) return;
  const int saved_errno = errno;
  kill(-group, SIGTERM);
  kill(-group, SIGCONT);
  if (!AwaitGroupGone(group, kStopWaitMs)) {
    kill(-group, SIGKILL);
    AwaitGroupGone(group, kKilledWaitMs);
  }
  errno = saved_errno;
}

void StopPrinterCommandOnTerminatingSignals() {
  for (const int signal_number : TerminatingSignals()) {
    struct sigaction previous {};
    CatchUnlessIgnored(signal_number, OnTerminatingSignal, previous);
  }
}

void ReapLeftPrinterProcesses() {
  struct sigaction action {};
  action.sa_handler = OnChildEnded;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace host
