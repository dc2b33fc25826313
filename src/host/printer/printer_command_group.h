#pragma once

#include <sys/types.h>

namespace host {

// The process group of the printer command running now, or 0. A handler of a signal that ends
// the program reads it (the only process-wide record of the printer, since a handler cannot be
// given one), so that a command does not outlive the program that started it.
void SetPrinterCommandGroup(pid_t group);

// Async-signal-safe, for a handler of a signal that ends the program: stops the printer
// command's whole group, if one runs. SIGTERM (and SIGCONT, for one stopped at the terminal)
// first; SIGKILL to what is left a second later. Returns once the group is gone, or half a
// second after the SIGKILL (the kernel may hold a process in a write to a stuck device).
void StopPrinterCommandGroup();

// For a host that has no handlers of its own (a piped run): every terminating signal that was
// not ignored when the program started stops the printer command's group, then ends the
// program by the signal's default action, so the parent still sees the real cause.
void StopPrinterCommandOnTerminatingSignals();

// Reaps, as they end, the processes that printer commands left behind and that came to the
// program as their subreaper; the command running now is left to its own wait. Idempotent.
void ReapLeftPrinterProcesses();

}  // namespace host
