#pragma once

#include "records/plot_settings.h"
#include "screen/text_screen.h"

namespace app {

// Each reads one typed line at the cursor (the prompt is already written), reports every fault
// on the message line and answers whether the entry is accepted; the caller asks again until
// it is.

// The Y variable list into YCount and YVariables. Whether each number names a variable of the
// data file is the caller's check.
bool ReadYVariables(screen::TextScreen& screen, records::PlotSettings& settings);

// A range entry into `low` and `high`, which keep what they held when nothing is typed.
bool ReadRange(screen::TextScreen& screen, double& low, double& high);

// Whether a range is usable; both tests are made, so a range can be reported twice.
bool CheckRange(screen::TextScreen& screen, double low, double high);

}  // namespace app
