/*
 * Checks the PNG encoder by a round trip: Fill makes pixels of a chosen pattern, EncodePalettePng
 * packs them with the grey palette, and DecodePng must return the same size, indices and colours.
 * The patterns and sizes are chosen to exercise the compression as well as the layout of the scan
 * lines. Input that cannot make a picture must give an empty string.
 */
#include "picture/palette_png.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/png_image_support.h"

namespace picture {
namespace {

using picture_test::DecodePng;

std::array<std::uint32_t, 16> Greys() {
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<std::uint32_t>(0x111111 * i);
  }
  return palette;
}

struct PngCase {
  const char* label;
  int width;
  int height;
  enum class Fill { kBlank, kRandom, kRepeatedRows, kRuns } fill;
};

std::vector<std::uint8_t> Fill(const PngCase& c) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) *
                                   static_cast<std::size_t>(c.height));
  std::mt19937 random(11);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The column within the row; the width must not be zero, though with no pixels the loop does
    // not run.
    const std::size_t x = i % static_cast<std::size_t>(c.width);
    switch (c.fill) {
      case PngCase::Fill::kBlank:
        break;
      case PngCase::Fill::kRandom:
        pixels[i] = static_cast<std::uint8_t>(random() % 16);
        break;
      case PngCase::Fill::kRepeatedRows:
        // Depends on the column alone, so all rows are equal: 15, 1, 2, 0, 1, 2, 0, then 15 again
        // at column 7.
        pixels[i] = static_cast<std::uint8_t>(x % 7 == 0 ? 15 : x % 3);
        break;
      case PngCase::Fill::kRuns:
        // Counts through the whole buffer and not by row, so at width 123 a run of 300 pixels
        // covers more than two rows.
        pixels[i] = static_cast<std::uint8_t>((i / 300) % 16);
        break;
    }
  }
  return pixels;
}

// Whatever the picture, libpng reads back exactly its pixels and palette: the scan lines,
// their compression and its check sum, and every chunk's CRC.
TEST(PalettePngTest, ReadsBackExactly) {
  // Rows of 70000 pixels take 35000 bytes even at two pixels a byte. That is beyond deflate's
  // window of 32768, so a match cannot reach the equal row above, as it can at width 1571.
  const PngCase cases[] = {
      {"one pixel", 1, 1, PngCase::Fill::kRandom},
      {"lines shorter than a match", 3, 5, PngCase::Fill::kRandom},
      {"odd width", 17, 9, PngCase::Fill::kRandom},
      {"blank", 640, 480, PngCase::Fill::kBlank},
      {"noise", 333, 77, PngCase::Fill::kRandom},
      {"every row the same", 1571, 40, PngCase::Fill::kRepeatedRows},
      {"runs across lines", 123, 200, PngCase::Fill::kRuns},
      {"lines longer than deflate's window", 70000, 3, PngCase::Fill::kRepeatedRows},
  };
  const std::array<std::uint32_t, 16> palette = Greys();
  for (const PngCase& c : cases) {
    const std::vector<std::uint8_t> pixels = Fill(c);
    const auto image = DecodePng(EncodePalettePng(pixels, c.width, c.height, palette));
    ASSERT_EQ(image.error, "") << c.label;
    EXPECT_EQ(image.width, c.width) << c.label;
    EXPECT_EQ(image.height, c.height) << c.label;
    // Comparing whole vectors also catches missing or surplus pixels.
    EXPECT_EQ(image.indices, pixels) << c.label;
    EXPECT_EQ(image.palette, std::vector<std::uint32_t>(palette.begin(), palette.end())) << c.label;
  }
}

TEST(PalettePngTest, NothingForAnEmptyOrShortPicture) {
  EXPECT_EQ(EncodePalettePng({}, 0, 0, Greys()), "");
  const std::vector<std::uint8_t> short_pixels(10);
  // A 4 x 3 picture needs 12 pixels and only 10 are given; the encoder must refuse it instead of
  // reading past the end.
  EXPECT_EQ(EncodePalettePng(short_pixels, 4, 3, Greys()), "");
}

}  // namespace
}  // namespace picture
