#pragma once

#include "records/data_matrix.h"
#include "records/plot_settings.h"

namespace app {

// A range whose two ends are equal (left empty, or the same number typed twice) becomes the
// smallest and largest value it covers: the X variable for the horizontal range, all the Y
// variables together for the vertical one. The ends are not widened or rounded.
void FillAutomaticRanges(const records::DataMatrix& data, records::PlotSettings& settings);

}  // namespace app
