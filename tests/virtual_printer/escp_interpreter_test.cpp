#include "virtual_printer/escp_interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "prn_test_support.h"

namespace prn {
namespace {

using prn_test::Byte;
using prn_test::Bytes;
using prn_test::Esc;
using prn_test::InkBox;
using prn_test::Picture;
using prn_test::RenderEscp;
using prn_test::SingleDensity;
using prn_test::ToBytes;
using prn_test::TopPinDot;

// Column 0 of the print line lies 1/4 inch from the left edge of the sheet, the first line
// 1/4 inch below its top.
constexpr double kMarginInch = 0.25;

// Three bands: two full ones and a last one of 3 rows, so bit values 10 to 01 hex have no
// row in it.
const Picture kPicture = {
    "#........#",  //
    ".#......#.",  //
    "..#....#..",  //
    "...####...",  //
    "#.#.#.#.#.",  //
    ".#.#.#.#.#",  //
    "##########",  //
    "..........",  //
    "#.........",  //
    "..........",  //
    "....##....",  //
    "...#..#...",  //
    "..........",  //
    "........##",  //
    ".........#",  //
    "#.........",  //
    "##........",  //
    ".#.#.#.#.#",  //
    "#........#",  //
};

struct DensityCase {
  int printer_code;
  int dots_per_inch;
};

class EpsonRoundTrip : public ::testing::TestWithParam<DensityCase> {};

// Samples every dot centre of the printed picture at the density of the printer code. The
// picture is rendered finely with pins narrower than the densest column pitch, so a sample
// sees only its own dot.
TEST_P(EpsonRoundTrip, DotCentresGiveBackThePicture) {
  const DensityCase param = GetParam();
  prn::RenderOptions options;
  options.paper = prn::Paper{"sheet", 3.0, 2.0, 0.25, 2.5};
  options.dots_per_inch = 1440;
  options.pin_diameter_inch = 1.0 / 480;
  const auto rendered =
      RenderEscp(prn_test::EpsonDumpStream(kPicture, param.printer_code), options);
  ASSERT_FALSE(rendered.result.error) << rendered.result.error->message;
  ASSERT_EQ(rendered.pages.size(), 1u);
  EXPECT_TRUE(rendered.result.skipped.empty());
  EXPECT_EQ(prn_test::ReadEpsonDots(rendered.pages[0], kPicture.size(), kPicture[0].size(),
                                    param.dots_per_inch),
            kPicture);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPrinterCode, EpsonRoundTrip,
    ::testing::Values(DensityCase{-1, 60}, DensityCase{-2, 120}, DensityCase{-3, 120},
                      DensityCase{-4, 240}, DensityCase{0, 60}, DensityCase{1, 120},
                      DensityCase{2, 120}, DensityCase{3, 240}, DensityCase{4, 80},
                      DensityCase{5, 72}, DensityCase{6, 90}, DensityCase{7, 144}),
    [](const auto& info) {
      const int code = info.param.printer_code;
      return (code < 0 ? "Minus" + std::to_string(-code) : "Star" + std::to_string(code));
    });

TEST(EpsonWorkedExample, DoubleDensity640By200PrintsAtItsPhysicalSize) {
  const Picture solid(192, std::string(632, '#'));
  const Bytes stream = prn_test::EpsonDumpStream(solid, -2);
  ASSERT_EQ(stream.size(), 3u + 24 * (4 + 632 + 2) + 3);
  ASSERT_EQ(Bytes(stream.begin() + 3, stream.begin() + 7), (Bytes{0x1B, 0x4C, 0x78, 0x02}));

  const auto rendered = RenderEscp(stream);
  ASSERT_FALSE(rendered.result.error);
  ASSERT_EQ(rendered.pages.size(), 1u);
  const prn::Page& page = rendered.pages[0];
  EXPECT_EQ(page.width(), 2550);
  EXPECT_EQ(page.height(), 3300);
  const prn_test::Box box = InkBox(page);
  // 24 bands of 8 pins at 1/72 inch: 2.667 inches. 632 columns at 1/120 inch, the last
  // dot's right half reaching past its column: 631/120 + 1/72 inch.
  EXPECT_NEAR(box.height(), 24 * 8 / 72.0 * 300, 1);
  EXPECT_NEAR(box.width(), (631 / 120.0 + 1 / 72.0) * 300, 1);
  EXPECT_NEAR(box.left, kMarginInch * 300, 1);
  EXPECT_NEAR(box.top, kMarginInch * 300, 1);
}

struct MotionCase {
  const char* name;
  std::string between;  // what is sent between two dots of the top pin
  int dy_216ths;
  bool back_to_margin;
};

class EpsonMotion : public ::testing::TestWithParam<MotionCase> {};

// At 216 dpi a pixel is the 1/216 inch step of the paper, so the dots' distance reads off
// directly. Each dot is 3 pixels (1/72 inch) across.
TEST_P(EpsonMotion, MovesThePaperByTheSpacing) {
  const MotionCase param = GetParam();
  prn::RenderOptions options;
  options.dots_per_inch = 216;
  const auto rendered = RenderEscp(ToBytes(TopPinDot() + param.between + TopPinDot()), options);
  ASSERT_FALSE(rendered.result.error);
  ASSERT_EQ(rendered.pages.size(), 1u);
  const prn_test::Box box = InkBox(rendered.pages[0]);
  EXPECT_EQ(box.height() - 3, param.dy_216ths);
  if (param.back_to_margin) {
    EXPECT_EQ(box.width(), 3) << "the second dot starts the line again";
  } else {
    EXPECT_GT(box.width(), 3) << "the second dot follows the first";
  }
}

INSTANTIATE_TEST_SUITE_P(
    LineSpacing, EpsonMotion,
    ::testing::Values(MotionCase{"DefaultIsASixth", "\r\n", 36, true},
                      MotionCase{"LineFeedAloneReturnsTheCarriage", "\n", 36, true},
                      MotionCase{"Esc3Of24", Esc("3") + Byte(24) + "\r\n", 24, true},
                      MotionCase{"EscAOf8Is8Pins", Esc("A") + Byte(8) + "\n", 24, true},
                      MotionCase{"Esc0IsAnEighth", Esc("0") + "\n", 27, true},
                      MotionCase{"Esc1Is7Pins", Esc("1") + "\n", 21, true},
                      MotionCase{"Esc2AfterEsc3", Esc("3") + Byte(9) + Esc("2") + "\n", 36, true},
                      MotionCase{"ResetRestoresASixth", Esc("3") + Byte(9) + Esc("@") + "\n", 36,
                                 true},
                      MotionCase{"EscJFeedsWithoutCarriageReturn", Esc("J") + Byte(30), 30, false},
                      MotionCase{"EscJAfterCarriageReturn", "\r" + Esc("J") + Byte(30), 30, true},
                      MotionCase{"ReverseFeed", "\n\n" + Esc("j") + Byte(36) + "\r", 36, true},
                      MotionCase{"NoMotion", "\r", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EpsonPins, HighDensityDotsOverlapAsOnPaper) {
  // Every other column inked: at 60 dpi the 1/72 inch pins leave paper between them, at
  // 240 dpi they run together into one line.
  std::string alternate;
  for (int i = 0; i < 20; ++i) alternate += Byte(0x80) + Byte(0);
  const auto count_gaps = [&](const std::string& command) {
    const auto rendered = RenderEscp(ToBytes(Esc(command) + Byte(40) + Byte(0) + alternate));
    const prn::Page& page = rendered.pages.at(0);
    const prn_test::Box box = InkBox(page);
    const int centre = (box.top + box.bottom) / 2;
    int gaps = 0;
    for (int x = box.left; x < box.right; ++x) gaps += !page.Ink(x, centre);
    return gaps;
  };
  EXPECT_GT(count_gaps("K"), 0);
  EXPECT_EQ(count_gaps("Z"), 0);
}

TEST(EpsonPages, FeedingPastTheSheetContinuesOnTheNext) {
  // 11 inches of ESC J 216 (one inch each) bring the same line of the next sheet under the
  // head.
  std::string feed;
  for (int i = 0; i < 11; ++i) feed += Esc("J") + Byte(216);
  const auto rendered = RenderEscp(ToBytes(TopPinDot() + feed + "\r" + TopPinDot()));
  ASSERT_EQ(rendered.pages.size(), 2u);
  const prn_test::Box first = InkBox(rendered.pages[0]);
  const prn_test::Box second = InkBox(rendered.pages[1]);
  EXPECT_EQ(first.top, second.top);
  EXPECT_EQ(first.left, second.left);
}

TEST(EpsonPages, FormFeedEjectsEvenABlankSheetButTheEndEjectsOnlyAPrintedOne) {
  EXPECT_EQ(RenderEscp(ToBytes("\f\f")).pages.size(), 2u);
  EXPECT_EQ(RenderEscp(ToBytes(TopPinDot() + "\f\r\n")).pages.size(), 1u);
  EXPECT_EQ(RenderEscp(ToBytes(TopPinDot())).pages.size(), 1u) << "no form feed at the end";
  EXPECT_EQ(RenderEscp(ToBytes("\r\n")).pages.size(), 0u);
}

TEST(EpsonSkipped, TextAndOtherCommandsAreCountedAndDoNotDisturbTheImage) {
  const std::string others = "Hello" + Esc("*") + Byte(39) + Byte(2) + Byte(0) + "abcdef" +
                             Esc("C") + Byte(0) + Byte(11) + Esc("x") + Byte(1) + Esc("E") +
                             Esc("D") + Byte(8) + Byte(16) + Byte(0) + "\r";
  const auto plain = RenderEscp(ToBytes(TopPinDot()));
  const auto mixed = RenderEscp(ToBytes(others + TopPinDot()));
  ASSERT_FALSE(mixed.result.error);
  const std::map<std::string, long> expected = {{"text characters", 5}, {"ESC * 39 (24-pin)", 1},
                                                {"ESC C", 1},           {"ESC x", 1},
                                                {"ESC E", 1},           {"ESC D", 1}};
  EXPECT_EQ(mixed.result.skipped, expected);
  ASSERT_EQ(mixed.pages.size(), 1u);
  EXPECT_EQ(InkBox(mixed.pages[0]).left, InkBox(plain.pages[0]).left);
  EXPECT_EQ(InkBox(mixed.pages[0]).top, InkBox(plain.pages[0]).top);
}

// A print wider than the 8-inch line comes out turned, whole and at its place, when it fits
// across the paper's length and down its width; otherwise it is cut at the line, as a narrow
// carriage cuts it, and the columns lost are counted.
struct WideCase {
  const char* name;
  int columns;     // at 60 dpi, all inked
  int line_feeds;  // of 1/6 inch before the print
  bool turned;
  long cut;  // columns counted as past the right margin
};

class EpsonWide : public ::testing::TestWithParam<WideCase> {};

TEST_P(EpsonWide, IsTurnedWhenItFitsElseCut) {
  const WideCase wide = GetParam();
  const auto rendered = RenderEscp(
      ToBytes(std::string(static_cast<std::size_t>(wide.line_feeds), '\n') +
              SingleDensity(std::string(static_cast<std::size_t>(wide.columns), '\xFF'))));
  ASSERT_EQ(rendered.pages.size(), 1u);
  const prn::Page& page = rendered.pages[0];
  EXPECT_EQ(page.turned(), wide.turned);
  EXPECT_EQ(page.width(), wide.turned ? 3300 : 2550);
  EXPECT_EQ(page.height(), wide.turned ? 2550 : 3300);
  const long skipped = rendered.result.skipped.contains("bit-image columns past the right margin")
                           ? rendered.result.skipped.at("bit-image columns past the right margin")
                           : 0;
  EXPECT_EQ(skipped, wide.cut);
  const int kept = wide.columns - static_cast<int>(wide.cut);
  const auto box = InkBox(page);
  EXPECT_NEAR(box.left, kMarginInch * 300, 1);
  EXPECT_NEAR(box.top, (kMarginInch + wide.line_feeds / 6.0) * 300, 1);
  EXPECT_NEAR(box.width(), ((kept - 1) / 60.0 + 1 / 72.0) * 300, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, EpsonWide,
    ::testing::Values(WideCase{"OnTheLine", 480, 0, false, 0},
                      WideCase{"WiderTurned", 500, 0, true, 0},
                      // Setting a's width: 632 columns, 10.53 inches.
                      WideCase{"PlotOfSettingATurned", 632, 0, true, 0},
                      WideCase{"LongerThanThePaperCut", 700, 0, false, 220},
                      // 8.5 inches down the sheet: past the turned sheet's foot.
                      WideCase{"TooDeepToTurnCut", 500, 50, false, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prn
