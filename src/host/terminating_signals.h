#pragma once

#include <vector>

namespace host {

// Every signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGSEGV,
// SIGUSR1, SIGALRM, the real-time signals and the rest), but SIGPIPE and SIGXFSZ: the program
// ignores those, so that a failed write is an error it can report.
std::vector<int> TerminatingSignals();

}  // namespace host
