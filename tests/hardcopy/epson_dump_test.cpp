/*
 * Checks the bytes EpsonDump sends for pictures of known size and content. Each test fills a
 * PictureScreen, dumps it through a PrinterRig whose port records the stream, and compares either
 * the raw bytes or the rows that DecodeEpson rebuilds. In the notes W is the viewport's column
 * count, while H is its bottom less its top, one less than its row count, so a picture takes H / 8
 * + 1 bands.
 */
#include "hardcopy/epson_dump.h"

#include <gtest/gtest.h>

#include "hardcopy_support.h"

namespace {

using hardcopy_test::Bytes;
using hardcopy_test::Concat;
using hardcopy_test::DecodeEpson;
using hardcopy_test::Hex;
using hardcopy_test::PictureScreen;
using hardcopy_test::Repeat;
using hardcopy_test::ToHex;

struct EpsonDumpTest : ::testing::Test {
  // Answers all the rig's port has recorded, so a second dump in the same test would be appended
  // to the first.
  Bytes Dump(const PictureScreen& screen, std::int16_t code) {
    hardcopy::EpsonDump(screen, rig.channels.epson, code);
    return rig.port.bytes;
  }
  hardcopy_test::PrinterRig rig;
};

TEST_F(EpsonDumpTest, DoubleDensityOnCgaHighIsTwentyFourFullBands) {
  PictureScreen screen(640, 200);
  screen.SetMargin(4);  // W = 632, H = 191
  // The width 632 is hex 0278, sent as 78 02. Blank columns are still sent, one zero byte each.
  const Bytes band = Concat({Hex("1B 4C 78 02"), Bytes(632, 0x00), Hex("0D 0A")});
  EXPECT_EQ(Dump(screen, -2), Concat({Hex("1B 33 18"), Repeat(band, 24)}));
}

TEST_F(EpsonDumpTest, EgaGivesFortyThreeBandsTheLastOfSixRows) {
  PictureScreen screen(640, 350);
  screen.SetMargin(4);  // H = 341
  PaintPattern(screen);
  // Ink below the viewport, on the screen, must not leak into the short last band.
  for (int x = 0; x < 640; ++x) {
    // The viewport ends at screen row 345. GetPixel clips to the screen and not to the viewport,
    // so it would return this ink for viewport rows 342 and up; the dump itself has to stop at row
    // 341.
    for (int y = 346; y < 350; ++y) screen.Set(x, y, 1);
  }
  const auto decoded = DecodeEpson(Dump(screen, -2), 2);
  ASSERT_EQ(decoded.band_headers.size(), 43u);
  EXPECT_EQ(decoded.band_headers[0], Hex("1B 4C 78 02"));
  const std::vector<std::string> expected = screen.ViewportRows();
  // 43 bands of 8 rows decode to 344, two more than the 342 of the viewport.
  ASSERT_EQ(decoded.rows.size(), 344u);
  for (std::size_t y = 0; y < expected.size(); ++y) EXPECT_EQ(decoded.rows[y], expected[y]) << y;
  EXPECT_EQ(decoded.rows[342], std::string(632, '.')) << "bit 02 of the last band";
  EXPECT_EQ(decoded.rows[343], std::string(632, '.')) << "bit 01 of the last band";
}

TEST_F(EpsonDumpTest, APictureComesBackColumnByColumnInPinOrder) {
  // 6 columns, H = 9: one full band and one of 2 rows. Any colour but 0 is a dot.
  PictureScreen screen({
      "#.....",
      ".1....",
      "..2...",
      "...3..",
      "....9.",
      ".....9",
      "#....#",
      "######",
      "7.....",
      ".....#",
  });
  const Bytes stream = Dump(screen, -1);
  // The top row is the high bit: column 0 has ink in rows 0, 6 and 7, which gives 80 + 02 + 01 =
  // 83.
  EXPECT_EQ(stream, Hex("1B 33 18"
                        " 1B 4B 06 00  83 41 21 11 09 07 0D 0A"
                        " 1B 4B 06 00  80 00 00 00 00 40 0D 0A"));
  const auto decoded = DecodeEpson(stream, 2);
  EXPECT_EQ(decoded.rows,
            (std::vector<std::string>{"#.....", ".#....", "..#...", "...#..", "....#.", ".....#",
                                      "#....#", "######", "#.....", ".....#", "......", "......",
                                      "......", "......", "......", "......"}));
}

TEST_F(EpsonDumpTest, ARowCountThatIsAMultipleOfEightEndsWithAOneRowBand) {
  PictureScreen screen(16, 201);  // H = 200
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 201; ++y) screen.Set(x, y, 1);
  }
  const auto decoded = DecodeEpson(Dump(screen, 0), 3);
  ASSERT_EQ(decoded.band_headers.size(), 26u);
  // 201 rows are 25 full bands and one row over, so only the top bit of band 26 may be set.
  const std::size_t last_band = 25 * 8;
  EXPECT_EQ(decoded.rows[last_band], std::string(16, '#'));
  for (std::size_t j = 1; j < 8; ++j) EXPECT_EQ(decoded.rows[last_band + j], std::string(16, '.'));
}

TEST_F(EpsonDumpTest, EveryCodeSelectsItsCommandAndTheWidthGoesLowByteFirst) {
  struct Case {
    std::int16_t code;
    const char* header;
  };
  const Case cases[] = {
      {-1, "1B 4B C8 02"},   {-2, "1B 4C C8 02"},   {-3, "1B 59 C8 02"},
      {-4, "1B 5A C8 02"},   {0, "1B 2A 00 C8 02"}, {1, "1B 2A 01 C8 02"},
      {5, "1B 2A 05 C8 02"}, {6, "1B 2A 06 C8 02"}, {7, "1B 2A 07 C8 02"},
  };
  PictureScreen screen(720, 348);
  screen.SetMargin(4);  // Hercules: W = 712
  for (const Case& c : cases) {
    // A port of its own for each code, because the recorded bytes would otherwise run together.
    hardcopy_test::PrinterRig fresh;
    hardcopy::EpsonDump(screen, fresh.channels.epson, c.code);
    const Bytes header = Hex(c.header);
    // DecodeEpson adds the two width bytes itself, so it gets 2 for the ESC K family and 3 for ESC
    // * with its mode byte.
    const auto decoded = DecodeEpson(fresh.port.bytes, header.size() - 2);
    ASSERT_FALSE(decoded.band_headers.empty()) << c.code;
    EXPECT_EQ(ToHex(decoded.band_headers[0]), c.header) << "code " << c.code;
    EXPECT_EQ(decoded.band_headers.size(), 43u) << "code " << c.code;  // H = 339
  }
}

TEST_F(EpsonDumpTest, CodesWithoutACommandSendNothing) {
  PictureScreen screen(64, 16);
  PaintPattern(screen);
  for (const std::int16_t code : std::initializer_list<std::int16_t>{8, 9, 12, -5, 32767, -32768}) {
    hardcopy::EpsonDump(screen, rig.channels.epson, code);
    EXPECT_TRUE(rig.port.bytes.empty()) << "code " << code;
  }
}

}  // namespace
