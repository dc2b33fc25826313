#include "app/automatic_ranges.h"

#include <cstddef>

namespace app {

namespace {

// The start of a search for the smallest value; the search for the largest starts at the
// unset bound, its negative.
constexpr double kSearchLow = 1.0e30;

void Widen(double value, double& low, double& high) {
  if (value > high) high = value;
  if (value < low) low = value;
}

}  // namespace

void FillAutomaticRanges(const records::DataMatrix& data, records::PlotSettings& settings) {
  if (settings.HorizontalLow == settings.HorizontalHigh) {
    settings.HorizontalLow = kSearchLow;
    settings.HorizontalHigh = records::kUnsetBound;
    for (int case_number = 1; case_number <= data.CaseCount; ++case_number) {
      Widen(data.at(case_number, settings.XVariable), settings.HorizontalLow,
            settings.HorizontalHigh);
    }
  }
  if (settings.VerticalLow == settings.VerticalHigh) {
    settings.VerticalLow = kSearchLow;
    settings.VerticalHigh = records::kUnsetBound;
    for (int case_number = 1; case_number <= data.CaseCount; ++case_number) {
      for (int slot = 1; slot <= settings.YCount; ++slot) {
        Widen(data.at(case_number, settings.YVariables[static_cast<std::size_t>(slot)]),
              settings.VerticalLow, settings.VerticalHigh);
      }
    }
  }
}

}  // namespace app
