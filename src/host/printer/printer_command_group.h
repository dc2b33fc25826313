#pragma once

#include <sys/types.h>

namespace host {

// The process group of the printer command running now, or 0. A handler of a signal that ends
// the program reads it (the only process-wide record of the printer, since a handler cannot be
// given one), so that a command does not outlive the program that started it.
void SetPrinterCommandGroup(pid_t group);

// Async-signal-safe: sends SIGTERM and SIGCONT to the printer command's group, if one runs.
void StopPrinterCommandGroup();

}  // namespace host
