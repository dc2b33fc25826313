#include "app/automatic_ranges.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Three cases of three variables; variable 3 is the same in every case.
records::DataMatrix Sample() {
  records::DataMatrix data;
  const double rows[3][3] = {{1, -4, 7}, {5, 2, 7}, {-3, 9, 7}};
  for (int c = 1; c <= 3; ++c) {
    for (int v = 1; v <= 3; ++v) data.at(c, v) = rows[c - 1][v - 1];
  }
  data.CaseCount = 3;
  data.VariableCount = 3;
  return data;
}

TEST(FillAutomaticRanges, TakesEqualEndsFromTheData) {
  records::PlotSettings settings;
  settings.XVariable = 1;
  settings.YCount = 2;
  settings.YVariables[1] = 2;
  settings.YVariables[2] = 3;
  FillAutomaticRanges(Sample(), settings);  // both ranges left unset
  EXPECT_EQ(settings.HorizontalLow, -3);
  EXPECT_EQ(settings.HorizontalHigh, 5);
  // All Y variables together.
  EXPECT_EQ(settings.VerticalLow, -4);
  EXPECT_EQ(settings.VerticalHigh, 9);
}

TEST(FillAutomaticRanges, KeepsTypedRangesAndReplacesANumberTypedTwice) {
  records::PlotSettings settings;
  settings.XVariable = 3;
  settings.YCount = 1;
  settings.YVariables[1] = 1;
  settings.HorizontalLow = 4;
  settings.HorizontalHigh = 4;
  settings.VerticalLow = 0;
  settings.VerticalHigh = 100;
  FillAutomaticRanges(Sample(), settings);
  // A variable of one value gives a range with equal ends, passed on as it is.
  EXPECT_EQ(settings.HorizontalLow, 7);
  EXPECT_EQ(settings.HorizontalHigh, 7);
  EXPECT_EQ(settings.VerticalLow, 0);
  EXPECT_EQ(settings.VerticalHigh, 100);
}

}  // namespace
}  // namespace app
