/*
 * Checks where LayOutScreen puts an 80 x 25 screen on terminals of several sizes, and the text it
 * asks with when there is too little room.
 */
#include "host/terminal/screen_layout.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct Row {
  int columns;
  int rows;
  bool fits;
  int top_row;
  int left_column;
  const char* request;
};

// The origin is half the spare cells, rounded down: 200 x 60 leaves 120 columns and 35 rows over,
// so column 60 and row 17. A terminal short either way has origin 0, 0 and a request.
constexpr Row kRows[] = {
    {80, 25, true, 0, 0, ""},
    {81, 26, true, 0, 0, ""},  // one spare cell: the screen keeps to the top left
    {82, 27, true, 1, 1, ""},
    {200, 60, true, 17, 60, ""},
    {79, 25, false, 0, 0, "Please make the terminal at least 80 x 25 (now 79 x 25)"},
    {80, 24, false, 0, 0, "Please make the terminal at least 80 x 25 (now 80 x 24)"},
    {70, 20, false, 0, 0, "Please make the terminal at least 80 x 25 (now 70 x 20)"},
    {20, 5, false, 0, 0, "Please make the term"},  // cut to the terminal's width
};

TEST(ScreenLayoutTest, CentresOrAsksForRoom) {
  for (const Row& row : kRows) {
    const ScreenLayout layout = LayOutScreen(row.columns, row.rows);
    const std::string size = std::to_string(row.columns) + "x" + std::to_string(row.rows);
    EXPECT_EQ(layout.fits, row.fits) << size;
    EXPECT_EQ(layout.top_row, row.top_row) << size;
    EXPECT_EQ(layout.left_column, row.left_column) << size;
    EXPECT_EQ(layout.request, row.request) << size;
  }
}

}  // namespace
}  // namespace host
