#pragma once

#include "pc/machine.h"

namespace app {

// Runs the program on the machine, from start-up to its end. It never returns normally: the
// run ends by throwing pc::ProgramEnd with the exit status (and a report for a run-time error).
[[noreturn]] void RunProgram(pc::Machine& machine);

}  // namespace app
