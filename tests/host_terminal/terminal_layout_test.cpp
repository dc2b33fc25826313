#include "host/terminal/terminal_layout.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct SizeCase {
  int columns;
  int rows;
  bool fits;
  int top_row;
  int left_column;
  const char* request;
};

constexpr SizeCase kSizes[] = {
    {80, 25, true, 0, 0, ""},
    {81, 26, true, 0, 0, ""},  // one spare cell: the screen keeps to the top left
    {82, 27, true, 1, 1, ""},
    {200, 60, true, 17, 60, ""},
    {79, 25, false, 0, 0, "Please make the terminal at least 80 x 25 (now 79 x 25)"},
    {80, 24, false, 0, 0, "Please make the terminal at least 80 x 25 (now 80 x 24)"},
    {70, 20, false, 0, 0, "Please make the terminal at least 80 x 25 (now 70 x 20)"},
    {55, 20, false, 0, 0, "Please make the terminal at least 80 x 25 (now 55 x 20)"},
    {54, 20, false, 0, 0, "Please make the terminal at least 80 x 25"},
    {40, 25, false, 0, 0, "80 x 25 please"},
    {14, 5, false, 0, 0, "80 x 25 please"},
    {10, 5, false, 0, 0, "80 x 25 pl"},  // cut to the terminal's width at worst
};

TEST(ScreenLayoutTest, CentresOrAsksForRoom) {
  for (const SizeCase& row : kSizes) {
    const ScreenLayout layout = LayOutScreen(row.columns, row.rows);
    const std::string size = std::to_string(row.columns) + "x" + std::to_string(row.rows);
    EXPECT_EQ(layout.fits, row.fits) << size;
    EXPECT_EQ(layout.top_row, row.top_row) << size;
    EXPECT_EQ(layout.left_column, row.left_column) << size;
    EXPECT_EQ(layout.request, row.request) << size;
  }
}

TEST(ScreenLayoutTest, AZeroSizeIsTakenFromTheEnvironmentOrIsTheScreensOwn) {
  struct Case {
    const char* label;
    TerminalSize reported;
    const char* columns;
    const char* lines;
    TerminalSize expected;
  };
  const Case cases[] = {
      {"a reported size wins", {90, 30}, "100", "40", {90, 30}},
      {"0 x 0 with COLUMNS and LINES", {0, 0}, "100", "30", {100, 30}},
      {"0 x 0 without them", {0, 0}, nullptr, nullptr, {80, 25}},
      {"0 rows and LINES alone", {120, 0}, nullptr, "50", {120, 50}},
      {"a LINES that is no number", {0, 0}, "100", "30x", {100, 25}},
      {"a LINES of 0", {0, 0}, nullptr, "0", {80, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(KnownSize(c.reported, c.columns, c.lines), c.expected);
  }
}

TEST(ScreenLayoutTest, TheTerminalLibraryKnowsTheCornerUpToARowAndAColumnPastTheScreen) {
  struct Case {
    TerminalSize terminal;
    TerminalSize expected;
  };
  const Case cases[] = {
      {{80, 25}, {80, 25}},     // the whole of a terminal the screen just fits
      {{81, 26}, {81, 26}},     // the spare row and column are the terminal's own last
      {{200, 60}, {141, 43}},   // 60 + 80 + 1, 17 + 25 + 1
      {{400, 120}, {241, 73}},  // the margin right of and below the screen left out
      {{79, 25}, {79, 25}},     // too small: all of it, for the request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminal.columns) + "x" + std::to_string(c.terminal.rows));
    EXPECT_EQ(CursesArea(c.terminal), c.expected);
  }
}

TEST(ScreenLayoutTest, AShiftedTerminalLibraryKnowsTheScreenAndASpareRowAndColumn) {
  struct Case {
    TerminalSize terminal;
    CursesFrame expected;
  };
  const Case cases[] = {
      {{80, 25}, {{80, 25}, 0, 0}},     // the terminal is the screen
      {{81, 26}, {{81, 26}, 0, 0}},     // and its spare row and column
      {{82, 27}, {{82, 26}, 1, 0}},     // centred: a spare column each side
      {{200, 60}, {{82, 26}, 17, 59}},  // the margin left out all round
      {{400, 120}, {{82, 26}, 47, 159}},
      {{81, 40}, {{81, 26}, 7, 0}},  // no spare column beyond the terminal's
      {{120, 25}, {{82, 25}, 0, 19}},
      {{79, 25}, {{79, 25}, 0, 0}},  // too small: all of it, for the request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminal.columns) + "x" + std::to_string(c.terminal.rows));
    EXPECT_EQ(ShiftedCursesFrame(c.terminal), c.expected);
  }
}

}  // namespace
}  // namespace host
