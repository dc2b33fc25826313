/*
 * Checks the sequence that asks a terminal to grow to a wanted size, and the reading of its size
 * report.
 */
#include "host/terminal/terminal_growth.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(TerminalGrowthTest, RequestGrowsEachWayThatIsShortAndNeverShrinks) {
  const struct {
    const char* label;
    TerminalSize now;
    std::string request;
  } cases[] = {
      {"a row short", {80, 24}, "\x1b[8;25;80t"},
      {"narrow and short", {60, 20}, "\x1b[8;25;80t"},
      {"wide but short: keeps its width", {132, 24}, "\x1b[8;25;132t"},
      {"tall but narrow: keeps its height", {70, 50}, "\x1b[8;50;80t"},
      {"large enough: nothing asked", {80, 25}, ""},
      {"larger: nothing asked", {200, 60}, ""},
  };
  // Each way takes the larger of the present and the wanted size: 132 x 24 against 80 x 25 asks
  // for 25 rows and 132 columns, rows first.
  for (const auto& c : cases) {
    EXPECT_EQ(GrowRequest(c.now, {80, 25}), c.request) << c.label;
  }
}

TEST(TerminalGrowthTest, SizeReportIsReadAsRowsThenColumns) {
  EXPECT_EQ(ReadSizeReport("\x1b[8;25;80t"), (TerminalSize{80, 25}));
  EXPECT_EQ(ReadSizeReport("\x1b[8;24;132t"), (TerminalSize{132, 24}));
  // Another leading number, a missing, extra or empty field, or another final letter makes it no
  // size report.
  for (const char* other : {"\x1b[4;500;720t", "\x1b[8;25t", "\x1b[8;25;80;1t", "\x1b[8;;80t",
                            "\x1b[?63;4c", "\x1b[8;25;80x"}) {
    EXPECT_EQ(ReadSizeReport(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace host
