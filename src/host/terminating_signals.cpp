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
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    signals.push_back(signal_number);
  }
  return signals;
}

}  // namespace host
