#include "picture/sixel_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "picture/colours.h"
#include "picture/sixel_image_support.h"

namespace picture {
namespace {

using picture_test::DecodeSixel;

struct PictureCase {
  const char* label;
  int width;
  int height;
  int (*colour)(int x, int y);
};

// Every pixel comes back in its own colour register, whatever the mix of colours in a band,
// runs long and short, and a last band of fewer than six rows.
TEST(SixelImageTest, EveryPixelDecodesToItsColourNumber) {
  const PictureCase cases[] = {
      {"all sixteen colours mixed, 13 rows", 19, 13,
       [](int x, int y) { return (x * 3 + y * 7) % 16; }},
      {"long runs of two colours", 200, 12,
       [](int x, int y) { return x < 150 || y == 5 ? 15 : 0; }},
      {"one column", 1, 7, [](int, int y) { return y == 6 ? 12 : 9; }},
      {"a colour that first appears in the last band", 30, 20,
       [](int x, int y) { return y >= 18 && x == 29 ? 14 : 1; }},
  };
  for (const PictureCase& c : cases) {
    std::vector<std::uint8_t> colours;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        colours.push_back(static_cast<std::uint8_t>(c.colour(x, y)));
      }
    }
    const auto image = DecodeSixel(EncodeSixelImage(colours, c.width, c.height, kCgaColours));
    ASSERT_EQ(image.width, c.width) << c.label;
    ASSERT_EQ(image.height, c.height) << c.label;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) wrong += image.colour_at(x, y) != c.colour(x, y);
    }
    EXPECT_EQ(wrong, 0) << c.label;
  }
}

// Colour registers in percent of full intensity, all sixteen defined before the first sixel
// (xterm recolours what it has drawn when a register is defined later), even in an image
// whose first colours are not the lowest numbers.
TEST(SixelImageTest, DefinesEveryRegisterBeforeTheFirstSixel) {
  std::vector<std::uint8_t> colours(4 * 12, 15);
  colours[0] = 6;
  colours[4 * 7] = 9;
  const auto image = DecodeSixel(EncodeSixelImage(colours, 4, 12, kCgaColours));
  EXPECT_FALSE(image.defined_after_sixels);
  // The CGA colours in percent, as sixel colour registers give them.
  // clang-format off
  const std::array<std::array<int, 3>, 16> percent = {{
      {0, 0, 0}, {0, 0, 67}, {0, 67, 0}, {0, 67, 67}, {67, 0, 0}, {67, 0, 67}, {67, 33, 0},
      {67, 67, 67}, {33, 33, 33}, {33, 33, 100}, {33, 100, 33}, {33, 100, 100}, {100, 33, 33},
      {100, 33, 100}, {100, 100, 33}, {100, 100, 100}}};
  // clang-format on
  for (std::size_t colour = 0; colour < percent.size(); ++colour) {
    EXPECT_EQ(image.registers[colour], percent[colour]) << colour;
  }
  EXPECT_EQ(image.colour_at(0, 0), 6);
  EXPECT_EQ(image.colour_at(0, 7), 9);
  EXPECT_EQ(image.colour_at(3, 11), 15);
}

// A plot is mostly background: repeats keep its bytes few.
TEST(SixelImageTest, ABlankScreenTakesFewBytes) {
  const std::vector<std::uint8_t> blank(640 * 480, 0);
  const std::string bytes = EncodeSixelImage(blank, 640, 480, kCgaColours);
  EXPECT_LT(bytes.size(), 1000U);
  EXPECT_TRUE(bytes.starts_with("\x1bP"));
  EXPECT_TRUE(bytes.ends_with("\x1b\\"));
}

TEST(SixelImageTest, NoImageWithoutPixels) {
  const std::vector<std::uint8_t> two = {1, 2};
  EXPECT_EQ(EncodeSixelImage(two, 0, 2, kCgaColours), "");
  EXPECT_EQ(EncodeSixelImage(two, 2, 0, kCgaColours), "");
  EXPECT_EQ(EncodeSixelImage(two, 2, 2, kCgaColours), "") << "fewer pixels than the size";
}

}  // namespace
}  // namespace picture
