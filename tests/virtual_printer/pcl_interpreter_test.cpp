/*
 * Feeds PCL byte streams to the interpreter and judges it by the pages that come out, the ink on
 * them and the tally of skipped commands. A stream is either a whole dump that PclDumpStream
 * builds from a picture, or Esc and Row pieces joined by hand to try a single command. Ink
 * positions are expected in dots of a 300 dpi page, where Letter's logical page begins at dot 75
 * and the first raster row at dot 188.
 */
#include "virtual_printer/pcl_interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "prn_test_support.h"

namespace {

using prn_test::Bytes;
using prn_test::Esc;
using prn_test::InkBox;
using prn_test::Picture;
using prn_test::RenderPcl;
using prn_test::Row;
using prn_test::ToBytes;

// Sixteen pixels fill two data bytes a row. The last row is the only one unlike its mirror image,
// so it alone shows columns drawn from right to left.
const Picture kPicture = {
    "#......##......#",  //
    ".#....#..#....#.",  //
    "..####....####..",  //
    "################",  //
    "#.#.#.#..#.#.#.#",  //
    "...............#",  //
};

class PclRoundTrip : public ::testing::TestWithParam<int> {};

// At 75 dpi a dot covers 4 by 4 page pixels and at 300 dpi just one; sampling the middle of each
// dot gives the same picture at either scale.
TEST_P(PclRoundTrip, DotCentresGiveBackThePicture) {
  const int dots_per_inch = GetParam();
  const auto rendered = RenderPcl(prn_test::PclDumpStream(kPicture, dots_per_inch));
  ASSERT_FALSE(rendered.result.error) << rendered.result.error->message;
  ASSERT_EQ(rendered.pages.size(), 1u) << "the second reset finds an empty page";
  EXPECT_TRUE(rendered.result.skipped.empty());
  EXPECT_EQ(
      prn_test::ReadPclDots(rendered.pages[0], kPicture.size(), kPicture[0].size(), dots_per_inch),
      kPicture);
}

INSTANTIATE_TEST_SUITE_P(EveryResolution, PclRoundTrip, ::testing::Values(75, 100, 150, 300),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

TEST(PclWorkedExample, OneHundredDpi640By350PrintsAtItsPhysicalSize) {
  const Picture solid(342, std::string(632, '#'));
  const Bytes stream = prn_test::PclDumpStream(solid, 100);
  // The terms follow the stream: reset, resolution, column move, raster start, 342 rows of a
  // 6-byte command and 79 data bytes, raster end and two resets, 29097 bytes in all.
  ASSERT_EQ(stream.size(), 2u + 7 + 5 + 5 + 342 * (6 + 79) + 4 + 2 + 2);
  const auto rendered = RenderPcl(stream);
  ASSERT_EQ(rendered.pages.size(), 1u);
  const prn_test::Box box = InkBox(rendered.pages[0]);
  // 632 pixels and 342 rows at 1/100 inch: 6.32 by 3.42 inches, exactly, at 300 dpi.
  EXPECT_EQ(box.width(), 1896);
  EXPECT_EQ(box.height(), 1026);
  // The dump moves 5 columns of a tenth of an inch, 150 dots, from the logical page's edge at 75.
  EXPECT_EQ(box.left, 225);
  EXPECT_EQ(box.top, 188) << "0.625 inch is 187.5 dots: the raster starts on dot 188";
}

TEST(PclClipping, SeventyFiveDpiRowIsCutAtTheLogicalPage) {
  // 632 pixels at 75 dpi are 8.43 inches: from 3/4 inch they run past the Letter logical
  // page, which ends 8.25 inches from the sheet's left edge.
  const Picture solid(4, std::string(632, '#'));
  const auto rendered = RenderPcl(prn_test::PclDumpStream(solid, 75));
  ASSERT_EQ(rendered.pages.size(), 1u);
  const prn_test::Box box = InkBox(rendered.pages[0]);
  EXPECT_EQ(box.left, 225);
  // Uncut, the row would end at 225 + 632 * 4 = 2753. Box edges are exclusive, so the last inked
  // dot is 2474.
  EXPECT_EQ(box.right, 2475);
  // The tally counts rows, not lost pixels: one for each of the four.
  EXPECT_EQ(rendered.result.skipped.at("raster rows cut at the logical page"), 4);
}

struct PositionCase {
  // Becomes the test's name suffix, so gtest needs it unique and free of spaces and punctuation.
  const char* name;
  // Goes between the resolution and the raster start; it may hold several commands or, as in the
  // left margin case, a raster of its own.
  std::string move;
  int left_pixel;  // the first inked column at 300 dpi
};

class PclPosition : public ::testing::TestWithParam<PositionCase> {};

// ESC * r 1 A starts the raster at the cursor and 0x80 inks just its first pixel, so the box's
// left edge is the cursor's column. For example, 720 decipoints at 720 to the inch, or 5 columns
// of 24/120 inch, both give 75 + 300 = 375.
TEST_P(PclPosition, StartsTheRasterAtTheCursor) {
  const PositionCase param = GetParam();
  const auto rendered = RenderPcl(ToBytes(Esc("E") + Esc("*t300R") + param.move + Esc("*r1A") +
                                          Row("\x80") + Esc("*rB") + Esc("E")));
  ASSERT_FALSE(rendered.result.error);
  ASSERT_EQ(rendered.pages.size(), 1u);
  EXPECT_EQ(InkBox(rendered.pages[0]).left, param.left_pixel);
}

// The logical page starts 75 pixels in; every move below is one inch (300 pixels) from it.
INSTANTIATE_TEST_SUITE_P(
    Moves, PclPosition,
    ::testing::Values(PositionCase{"NoMove", "", 75}, PositionCase{"PclUnits", Esc("*p300X"), 375},
                      PositionCase{"Decipoints", Esc("&a720H"), 375},
                      PositionCase{"DecimalDecipoints", Esc("&a360.25H") + Esc("&a+359.75H"), 375},
                      PositionCase{"Columns", Esc("&a10C"), 375},
                      PositionCase{"RelativeColumns", Esc("&a4C") + Esc("&a+6C"), 375},
                      PositionCase{"RelativeBack", Esc("&a1440H") + Esc("&a-720H"), 375},
                      PositionCase{"FinerUnits", Esc("&u600D") + Esc("*p600X"), 375},
                      PositionCase{"WiderColumns", Esc("&k24H") + Esc("&a5C"), 375},
                      PositionCase{"CombinedForm", Esc("*p300x0Y"), 375},
                      PositionCase{"LeftOfThePageIsHeld", Esc("&a-720H"), 75},
                      PositionCase{"AtTheLeftMarginIgnoresTheCursor",
                                   Esc("*p300X") + Esc("*r0A") + Row("\x80") + Esc("*rB"), 75}),
    [](const auto& info) { return std::string(info.param.name); });

// A lowercase letter ends one command and lets the next share its prefix, so &l26a0O sets both
// size and orientation. The change to &l2A ejects the inked A4 sheet, the reset ejects the Letter
// one, and the form feeds eject two blank sheets in the sizes then set.
TEST(PclPages, PageSizeCommandsInCombinedFormSelectTheSheet) {
  const auto rendered =
      RenderPcl(ToBytes(Esc("E") + Esc("&l26a0O") + Row("\xFF") + Esc("&l2A") + Row("\xFF") +
                        Esc("E") + Esc("&l1A") + "\f" + Esc("&l3A") + "\f"));
  ASSERT_FALSE(rendered.result.error);
  ASSERT_EQ(rendered.pages.size(), 4u);
  EXPECT_EQ(rendered.pages[0].paper().name, "a4");
  EXPECT_EQ(rendered.pages[0].width(), 2480);
  EXPECT_EQ(rendered.pages[0].height(), 3508);
  EXPECT_EQ(InkBox(rendered.pages[0]).left, 71) << "A4's logical page starts 71 dots in";
  EXPECT_EQ(rendered.pages[1].paper().name, "letter");
  EXPECT_EQ(rendered.pages[2].paper().name, "executive");
  EXPECT_EQ(rendered.pages[3].paper().name, "legal");
  EXPECT_EQ(rendered.pages[3].height(), 4200);
  EXPECT_TRUE(rendered.result.skipped.empty());
}

// The last stream holds no eject command: its sheet comes out because the stream ends.
TEST(PclPages, ResetEjectsOnlyAPrintedPageAndFormFeedAlways) {
  EXPECT_EQ(RenderPcl(ToBytes(Esc("E") + Esc("E") + Esc("E"))).pages.size(), 0u);
  EXPECT_EQ(RenderPcl(ToBytes(Esc("E") + "\f\f")).pages.size(), 2u);
  // A raster of blank rows still puts a sheet through the printer.
  EXPECT_EQ(RenderPcl(ToBytes(Esc("*r1A") + Row(std::string(2, '\0')))).pages.size(), 1u);
}

TEST(PclRaster, ResolutionFieldMayBePaddedWithASpace) {
  // " 75" is how the dump right-aligns the resolution; a 2-pixel row at 75 dpi is 8 pixels
  // wide at 300.
  const auto rendered = RenderPcl(ToBytes(Esc("*t 75R") + Esc("*r0A") + Row("\xC0")));
  ASSERT_EQ(rendered.pages.size(), 1u);
  EXPECT_EQ(InkBox(rendered.pages[0]).width(), 8);
  EXPECT_TRUE(rendered.result.skipped.empty());
}

TEST(PclRaster, CompressedRowsPrintLikeUnencodedOnes) {
  // The same two rows, 0F F0 00 81 then 0F F0 FF 81, in each method.
  const std::string unencoded = Row(std::string("\x0F\xF0\0\x81", 4)) + Row("\x0F\xF0\xFF\x81");
  // Method 1 is pairs of a repeat count less one and a byte: 00 0F is a single 0F, so four bytes
  // take eight. The explicit lengths keep the zero bytes, at which a plain literal would end.
  const std::string run_length = Esc("*b1M") + Esc("*b8W") +
                                 std::string("\0\x0F\0\xF0\0\0\0\x81", 8) + Esc("*b8W") +
                                 std::string("\0\x0F\0\xF0\0\xFF\0\x81", 8);
  // In method 2 a leading 03 announces four literal bytes.
  const std::string pack_bits = Esc("*b2M") + Esc("*b5W") + std::string("\x03\x0F\xF0\0\x81", 5) +
                                Esc("*b5W") + std::string("\x03\x0F\xF0\xFF\x81", 5);
  // Delta row: the first row from a blank seed, then one byte replaced at offset 2.
  const std::string delta_row = Esc("*b3M") + Esc("*b5W") + std::string("\x20\x0F\xF0\x01\x81", 5) +
                                Esc("*b2W") + std::string("\x02\xFF", 2);
  // Crops from the logical page's left edge at 75 and the first raster row at 188: four data bytes
  // are 32 dots wide, two rows high.
  const auto picture = [](const std::string& rows) {
    const auto rendered = RenderPcl(ToBytes(Esc("*t300R") + Esc("*r0A") + rows + Esc("*rC")));
    // An ASSERT_ macro returns no value, so it cannot stand in a lambda that returns a Picture;
    // at(0) throws if no page was printed.
    EXPECT_FALSE(rendered.result.error);
    return prn_test::Crop(rendered.pages.at(0), 75, 188, 75 + 32, 190);
  };
  const Picture expected = {
      "....########............#......#",
      "....########....#########......#",
  };
  EXPECT_EQ(picture(unencoded), expected);
  EXPECT_EQ(picture(run_length), expected);
  EXPECT_EQ(picture(pack_bits), expected);
  EXPECT_EQ(picture(delta_row), expected);
}

// The whole map is compared, so an unexpected entry fails as well. A combined sequence counts once
// for each command in it, and the three data bytes after (s3W must be consumed, or the text
// characters would number 5 instead of 2.
TEST(PclSkipped, OtherCommandsAndTextAreCountedByName) {
  const auto rendered =
      RenderPcl(ToBytes(Esc("%-12345X") + "@PJL ENTER LANGUAGE=PCL\n" + Esc("E") + Esc("&l1X") +
                        Esc("(s0p12h3T") + "Hi" + Esc("(s3W") + "abc" + Esc("9") + "\f"));
  ASSERT_FALSE(rendered.result.error);
  const std::map<std::string, long> expected = {
      {"PJL lines", 1},  {"ESC &l # X", 1},      {"ESC (s # P", 1}, {"ESC (s # H", 1},
      {"ESC (s # T", 1}, {"text characters", 2}, {"ESC (s # W", 1}, {"ESC 9", 1}};
  EXPECT_EQ(rendered.result.skipped, expected);
  EXPECT_EQ(rendered.pages.size(), 1u);
}

}  // namespace
