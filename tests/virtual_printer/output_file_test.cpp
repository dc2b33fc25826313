/*
 * Checks how a number is put into an output file name and whether a pattern has a place for one at
 * all; both answers are tested on the same patterns because they must agree.
 */
#include "virtual_printer/output_file.h"

#include <gtest/gtest.h>

namespace {

struct CounterCase {
  const char* pattern;
  int number;
  const char* name;
  bool counter;
};

class FillCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(FillCounter, PutsTheNumberWhereThePatternSays) {
  EXPECT_EQ(prn::FillCounter(GetParam().pattern, GetParam().number), GetParam().name);
  EXPECT_EQ(prn::HasCounter(GetParam().pattern), GetParam().counter);
}

// The width is a minimum: %3n turns 7 into 007 but leaves 1234 whole. %% shrinks to % only beside
// a real counter; without one the pattern comes back unchanged, and %0n does not count as one.
INSTANTIATE_TEST_SUITE_P(Patterns, FillCounter,
                         ::testing::Values(CounterCase{"plot-%n.pdf", 12, "plot-12.pdf", true},
                                           CounterCase{"plot-%3n.png", 7, "plot-007.png", true},
                                           CounterCase{"plot-%3n.png", 1234, "plot-1234.png", true},
                                           CounterCase{"100%%-%n.pdf", 2, "100%-2.pdf", true},
                                           CounterCase{"100%.pdf", 2, "100%.pdf", false},
                                           CounterCase{"100%%.pdf", 2, "100%%.pdf", false},
                                           CounterCase{"plot.pdf%", 2, "plot.pdf%", false},
                                           CounterCase{"%x-%0n.pdf", 2, "%x-%0n.pdf", false}));

}  // namespace
