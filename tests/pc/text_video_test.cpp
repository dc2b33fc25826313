/*
 * Checks a mode set and upward scrolls by writing known strings into cells, running the operation
 * and reading the cells back. Put gives its cells attribute 0x1E, so a cell that a scroll has
 * filled can be told from one it left alone.
 */
#include "pc/text_video.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Row(const pc::TextVideo& video, int row, int from, int count) {
  std::string out;
  for (int column = from; column < from + count; ++column) {
    out.push_back(static_cast<char>(video.at(row, column).character));
  }
  return out;
}

void Put(pc::TextVideo& video, int row, const std::string& text) {
  for (int column = 0; column < static_cast<int>(text.size()); ++column) {
    // Inside braces a char that is not a constant may not narrow to a byte, hence the cast.
    video.at(row, column) = {static_cast<std::uint8_t>(text[static_cast<std::size_t>(column)]),
                             0x1E};
  }
}

TEST(TextVideo, ModeSetClearsCellsAndHomesTheCursor) {
  pc::TextVideo video;
  Put(video, 3, "abc");
  video.SetCursor(10, 20);
  video.SetCursorShape({0x20, 0});
  video.SetMode(3);
  EXPECT_EQ(video.at(3, 0), (pc::Cell{' ', 0x07}));
  EXPECT_EQ(video.cursor_row(), 0);
  EXPECT_EQ(video.cursor_column(), 0);
  EXPECT_TRUE(video.cursor_shape().visible());
}

TEST(TextVideo, ScrollUpMovesRowsInsideTheRectangleOnly) {
  pc::TextVideo video;
  Put(video, 0, "abcd");
  Put(video, 1, "efgh");
  Put(video, 2, "ijkl");
  // The rectangle is top, left, bottom, right, all inclusive: columns 1 and 2 take "fg" and "jk"
  // from the row below, and row 2 gets blanks in 0x4F.
  video.ScrollUp({0, 1, 2, 2}, 1, 0x4F);
  EXPECT_EQ(Row(video, 0, 0, 4), "afgd");
  EXPECT_EQ(Row(video, 1, 0, 4), "ejkh");
  EXPECT_EQ(Row(video, 2, 0, 4), "i  l");
  EXPECT_EQ(video.at(2, 1).attribute, 0x4F);
  EXPECT_EQ(video.at(2, 3).attribute, 0x1E) << "column 3 lies outside the rectangle";
}

TEST(TextVideo, ScrollOfZeroLinesClearsTheRectangle) {
  pc::TextVideo video;
  Put(video, 5, "keep");
  Put(video, 6, "gone");
  video.ScrollUp({6, 0, 24, 79}, 0, 0x07);
  EXPECT_EQ(Row(video, 5, 0, 4), "keep");
  EXPECT_EQ(Row(video, 6, 0, 4), "    ");
}

}  // namespace
