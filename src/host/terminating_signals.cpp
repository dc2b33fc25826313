/*
 * Lists the signals that end a process, and catches and re-raises them for handlers defined
 * elsewhere.
 */
#include "host/terminating_signals.h"

#include <array>
#include <csignal>

namespace host {
namespace {

constexpr std::array kTerminatingSignals{
    SIGTERM, SIGHUP,  SIGQUIT,   SIGINT,  SIGABRT, SIGSEGV, SIGBUS, SIGFPE,    SIGILL, SIGUSR1,
    SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS, SIGSTKFLT, SIGIO,  SIGPWR};

}  // namespace

std::vector<int> TerminatingSignals() {
  std::vector<int> signals(kTerminatingSignals.begin(), kTerminatingSignals.end());
  // The C library may set SIGRTMIN and SIGRTMAX at run time, so these cannot join the constexpr
  // array.
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    signals.push_back(signal_number);
  }
  return signals;
}

bool CatchUnlessIgnored(int signal_number, void (*handler)(int), struct sigaction& previous) {
  // `previous` is filled even when an ignored signal makes this return false.
  if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
    return false;
  }
  struct sigaction action {};
  action.sa_handler = handler;
  // One at a time: a second signal waits for the first's end.
  sigfillset(&action.sa_mask);
  return sigaction(signal_number, &action, nullptr) == 0;
}

void ReRaiseWithDefault(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  // A signal is normally blocked while its own handler runs; without this, raise would leave it
  // pending until the handler returned.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
}

}  // namespace host
