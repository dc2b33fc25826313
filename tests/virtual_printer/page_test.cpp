/*
 * Draws shapes on small pages and reads the ink back, pixel by pixel or as packed row bytes, to
 * pin down rounding, coverage, clipping and bit order.
 */
#include "virtual_printer/page.h"

#include <gtest/gtest.h>

#include "prn_test_support.h"

namespace {

using prn_test::Crop;
using prn_test::Picture;

// A tenth of an inch square at 100 dpi: 10 x 10 pixels.
const prn::Paper kTiny{"tiny", 0.1, 0.1, 0, 0.1};

// A4 is 210 by 297 mm, which is 2480.3 by 3507.9 dots at 300 dpi, so the expected sizes need
// rounding to the nearest pixel.
TEST(Page, SizeInPixelsIsThePaperAtTheResolution) {
  EXPECT_EQ(prn::Page(prn::kLetter, 300).width(), 2550);
  EXPECT_EQ(prn::Page(prn::kLetter, 300).height(), 3300);
  EXPECT_EQ(prn::Page(prn::kA4, 300).width(), 2480);
  EXPECT_EQ(prn::Page(prn::kA4, 300).height(), 3508);
  EXPECT_EQ(prn::Page(prn::kA4, 72).width(), 595);
}

// Distance counts to pixel centres: in row 2, pixel 3 is 2.24 from the disc's centre and inked,
// pixel 2 is 2.83 away and blank.
TEST(Page, DiscInksThePixelsCentredWithinItsRadius) {
  prn::Page page(kTiny, 100);
  page.FillDisc(4.5, 4.5, 2.5);
  page.FillDisc(9.0, 0.0, 1.0);  // a quarter of it on the page
  const Picture expected = {
      "........##",  //
      "..........",  //
      "...###....",  //
      "..#####...",  //
      "..#####...",  //
      "..#####...",  //
      "...###....",  //
      "..........",  //
  };
  EXPECT_EQ(Crop(page, 0, 0, 10, 8), expected);
}

// The nearest pixel centre, (3.5, 1.5), is 0.5 away, so the radius test alone would ink nothing.
TEST(Page, DiscSmallerThanAPixelStillInksTheOneUnderItsCentre) {
  prn::Page page(kTiny, 100);
  page.FillDisc(3.2, 1.9, 0.2);
  EXPECT_EQ(Crop(page, 2, 0, 5, 3), (Picture{"...", ".#.", "..."}));
}

// Right and bottom edges are exclusive: columns 1 to 8 of row 5 give 0x7F and 0x80.
TEST(Page, RectanglesAreClippedAndRowsPackTheLeftmostPixelHighest) {
  prn::Page page(kTiny, 100);
  page.FillRect(-3, -3, 2, 1);
  page.FillRect(7, 9, 40, 40);
  page.FillRect(1, 5, 9, 6);  // across a byte boundary
  EXPECT_EQ(page.Row(0)[0], 0xC0);
  EXPECT_EQ(page.Row(9)[0], 0x01);
  EXPECT_EQ(page.Row(9)[1], 0xC0) << "pixels 8 and 9 in the second byte";
  EXPECT_EQ(page.Row(5)[0], 0x7F);
  EXPECT_EQ(page.Row(5)[1], 0x80);
  EXPECT_FALSE(page.Ink(10, 9)) << "outside the page";
  page.Clear();
  EXPECT_FALSE(page.Ink(0, 0));
  EXPECT_FALSE(page.marked());
}

}  // namespace
