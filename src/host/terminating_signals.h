#pragma once

#include <csignal>
#include <vector>

namespace host {

// Every signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGSEGV,
// SIGUSR1, SIGALRM, the real-time signals and the rest), but SIGPIPE and SIGXFSZ: the program
// ignores those, so that a failed write is an error it can report.
std::vector<int> TerminatingSignals();

// Gives `signal_number` to `handler`, other signals blocked while it runs, unless whoever
// started the program ignored it (nohup, a shell's background job): that one stays ignored.
// `previous` receives the action it had. Whether it is caught now.
bool CatchUnlessIgnored(int signal_number, void (*handler)(int), struct sigaction& previous);

// Async-signal-safe, for the end of a handler: the signal again, by its default action.
void ReRaiseWithDefault(int signal_number);

}  // namespace host
