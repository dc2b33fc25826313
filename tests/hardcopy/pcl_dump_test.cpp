/*
 * Checks the PCL raster stream a screen dump sends to the laser channel, both as exact bytes and
 * decoded back into pixel rows. The tests draw on a picture screen, dump its viewport through a
 * printer rig and read what the rig's port collected. Exact comparisons fix the order of the
 * commands around the rows, while decoded ones fix the row length, the bit order and the
 * viewport's edges.
 */
#include "hardcopy/pcl_dump.h"

#include <gtest/gtest.h>

#include "hardcopy_support.h"

namespace {

using hardcopy_test::Bytes;
using hardcopy_test::Concat;
using hardcopy_test::DecodePcl;
using hardcopy_test::Hex;
using hardcopy_test::PictureScreen;
using hardcopy_test::Repeat;
using hardcopy_test::ToHex;

struct PclDumpTest : ::testing::Test {
  // Returns everything the fixture's port has collected, not only this dump's bytes, so a test
  // calls it once. Tests that loop over cases make a fresh rig for each pass instead.
  Bytes Dump(const PictureScreen& screen, std::int16_t dots_per_inch) {
    hardcopy::PclDump(screen, rig.channels.laser, dots_per_inch);
    return rig.port.bytes;
  }
  hardcopy_test::PrinterRig rig;
};

TEST_F(PclDumpTest, HundredDotsPerInchOnEgaIsTheWholeStream) {
  PictureScreen screen(640, 350);
  screen.SetMargin(4);  // width 632, H = 341
  // The 632 columns fill 632 / 8 = 79 bytes exactly, and rows 0 to 341 make 342 records. The
  // screen is blank, so this also requires blank rows to be sent at full length, neither skipped
  // nor shortened.
  const Bytes record = Concat({Hex("1B 2A 62 37 39 57"), Bytes(79, 0x00)});
  EXPECT_EQ(Dump(screen, 100), Concat({Hex("1B 45  1B 2A 74 31 30 30 52  1B 26 61 35 43"
                                           "  1B 2A 72 31 41"),
                                       Repeat(record, 342), Hex("1B 2A 72 42  1B 45  1B 45")}));
}

TEST_F(PclDumpTest, ResolutionIsRightAlignedInThreeCharacters) {
  struct Case {
    std::int16_t dots_per_inch;
    const char* command;
  };
  for (const Case c : {Case{75, "1B 2A 74 20 37 35 52"}, Case{100, "1B 2A 74 31 30 30 52"},
                       Case{150, "1B 2A 74 31 35 30 52"}, Case{300, "1B 2A 74 33 30 30 52"}}) {
    hardcopy_test::PrinterRig fresh;
    PictureScreen screen(16, 2);
    hardcopy::PclDump(screen, fresh.channels.laser, c.dots_per_inch);
    const Bytes& stream = fresh.port.bytes;
    // The slice below skips the two-byte reset and takes the seven bytes of the resolution
    // command. Stopping here on a short stream keeps its iterators in range.
    ASSERT_GE(stream.size(), 9u);
    EXPECT_EQ(ToHex(Bytes(stream.begin() + 2, stream.begin() + 9)), c.command) << c.dots_per_inch;
  }
}

TEST_F(PclDumpTest, RowLengthAndHeaderFollowTheWidth) {
  struct Case {
    int width;
    int row_length;
    const char* header;
  };
  const Case cases[] = {
      {632, 79, "1B 2A 62 37 39 57"},  // 640-pixel screen less the margins
      {712, 89, "1B 2A 62 38 39 57"},  // 720-pixel screen less the margins
      {72, 9, "1B 2A 62 39 57"},       // one digit: a five-byte header
      {635, 79, "1B 2A 62 37 39 57"},  // 3 columns of a partial byte are dropped
      {639, 80, "1B 2A 62 38 30 57"},  // 8k + 7 rounds up
      {8, 1, "1B 2A 62 31 57"},       {7, 1, "1B 2A 62 31 57"},
      {3, 1, "1B 2A 62 31 57"},  // narrower than 7: still one byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hardcopy::PclRowLength(c.width), c.row_length) << c.width;
    hardcopy_test::PrinterRig fresh;
    PictureScreen screen(c.width, 3);
    screen.Set(c.width - 1, 0, 1);  // the viewport's last column
    hardcopy::PclDump(screen, fresh.channels.laser, 150);
    const auto decoded = DecodePcl(fresh.port.bytes);
    ASSERT_EQ(decoded.row_headers.size(), 3u) << c.width;
    EXPECT_EQ(ToHex(decoded.row_headers[0]), c.header) << c.width;
    std::string first_row(static_cast<std::size_t>(8 * c.row_length), '.');
    // The lit last column shows up only if the row's bytes reach it. At width 635 it is column
    // 634, but 79 bytes end at column 631, so the expected row stays blank; at width 639 it is
    // column 638, inside the 640 columns of 80 bytes.
    if (c.width - 1 < 8 * c.row_length) first_row[static_cast<std::size_t>(c.width - 1)] = '#';
    EXPECT_EQ(decoded.rows[0], first_row) << c.width;
    EXPECT_EQ(decoded.rows[2], std::string(first_row.size(), '.')) << c.width;
  }
}

TEST_F(PclDumpTest, RowsComeBackLeftmostPixelInTheTopBit) {
  // Viewport 15 wide (8k + 7) inside a wider screen: the 16th column, just right of the
  // viewport, fills the lowest bit of the second byte.
  PictureScreen screen({
      "..#.......1....#...",
      "...............9...",
      "#......#2.......3..",
  });
  // The corners are inclusive: columns 1 to 15, rows 0 to 2. Two bytes per row then cover screen
  // columns 1 to 16, so screen column x lands at position x - 1. In the last row the pixels at 7,
  // 8 and 16 come back at 6, 7 and 15, and the one at column 0 is left out. Colours 1, 2, 3 and 9
  // all have to print as lit.
  screen.viewport = {1, 0, 15, 2};
  const auto decoded = DecodePcl(Dump(screen, 75));
  EXPECT_EQ(decoded.resolution, " 75");
  EXPECT_EQ(decoded.rows, (std::vector<std::string>{
                              ".#.......#....#.",
                              "..............#.",
                              "......##.......#",
                          }));
}

TEST_F(PclDumpTest, AnEgaPictureSurvivesTheRoundTrip) {
  PictureScreen screen(640, 350);
  screen.SetMargin(4);
  PaintPattern(screen);
  const auto decoded = DecodePcl(Dump(screen, 300));
  EXPECT_EQ(decoded.resolution, "300");
  // Whole rows can be compared because 632 columns leave no partial byte, so nothing is dropped or
  // added at the right edge.
  EXPECT_EQ(decoded.rows, screen.ViewportRows());
}

TEST_F(PclDumpTest, ASingleRowViewportSendsExactlyOneRecord) {
  PictureScreen screen(16, 5);
  // H is the last row's offset, not a count, so zero still means one record. Its data is 80 00:
  // the pixel at column 0 sets the top bit of the first byte.
  screen.viewport = {0, 2, 15, 2};  // H = 0
  screen.Set(0, 2, 1);
  screen.Set(15, 3, 1);  // below the viewport
  EXPECT_EQ(Dump(screen, 100), Hex("1B 45  1B 2A 74 31 30 30 52  1B 26 61 35 43  1B 2A 72 31 41"
                                   "  1B 2A 62 32 57 80 00"
                                   "  1B 2A 72 42  1B 45  1B 45"));
}

}  // namespace
