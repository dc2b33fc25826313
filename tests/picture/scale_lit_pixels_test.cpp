/*
 * Checks the scaling of a framebuffer to a given size by drawing source and result as rows of
 * digits. FromColourDigits builds the source, ScaleLitPixels returns a flat vector of colours, and
 * ToRows cuts that into rows again for comparison. The table covers shrinking, enlarging and
 * copying; a second test covers empty sources and targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/picture.h"

namespace picture {
namespace {

// A framebuffer from rows of colour digits ('.' for 0).
pc::Framebuffer FromColourDigits(const std::vector<std::string>& rows) {
  pc::Framebuffer framebuffer;
  // The first row sets the width, so there must be one and the others must be at least as long.
  framebuffer.Reset(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < framebuffer.height; ++y) {
    for (int x = 0; x < framebuffer.width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      framebuffer.set(x, y, static_cast<std::uint8_t>(c == '.' ? 0 : c - '0'));
    }
  }
  return framebuffer;
}

// The width must be above zero and divide the number of pixels, or the loop would not end or would
// read past the vector.
std::vector<std::string> ToRows(const std::vector<std::uint8_t>& pixels, int width) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < pixels.size(); i += static_cast<std::size_t>(width)) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t p = pixels[i + static_cast<std::size_t>(x)];
      row += p == 0 ? '.' : static_cast<char>('0' + p);
    }
    rows.push_back(row);
  }
  return rows;
}

struct ScaleCase {
  const char* label;
  std::vector<std::string> source;
  int width;
  int height;
  std::vector<std::string> expected;
};

// When shrinking, a target pixel takes the highest colour of the source pixels it covers: from 10
// columns to 8, target column 3 covers source columns 3 and 4, so 4 and 5 give 5. When enlarging 3
// rows to 7, row y repeats source row y * 3 / 7, which gives 3, 2 and 2 copies.
TEST(ScaleLitPixelsTest, ThinLinesSurviveAndTheHighestColourWins) {
  const ScaleCase cases[] = {
      {"one-pixel frame halved keeps all four sides",
       {"11111111", "1......1", "1......1", "1......1", "1......1", "1......1", "1......1",
        "11111111"},
       4,
       4,
       {"1111", "1..1", "1..1", "1111"}},
      {"a lone pixel lights the target pixel over it",
       {"......", "......", "....3.", "......"},
       3,
       2,
       {"...", "..3"}},
      {"the highest colour number of an area",
       {"12..", "4...", "....", "...2"},
       2,
       2,
       {"4.", ".2"}},
      {"enlarging repeats pixels", {"1.", ".2"}, 4, 4, {"11..", "11..", "..22", "..22"}},
      {"640x200 shape: rows repeated unevenly, none lost",
       {"1...", ".2..", "..3."},
       4,
       7,
       {"1...", "1...", "1...", ".2..", ".2..", "..3.", "..3."}},
      {"same size: a copy", {"1.", ".5"}, 2, 2, {"1.", ".5"}},
      {"a little narrower: copied but where two columns meet",
       {"12.45678.9", ".3......1."},
       8,
       2,
       {"12.56789", ".3.....1"}},
  };
  for (const ScaleCase& c : cases) {
    const pc::Framebuffer framebuffer = FromColourDigits(c.source);
    EXPECT_EQ(ToRows(ScaleLitPixels(framebuffer, c.width, c.height), c.width), c.expected)
        << c.label;
  }
}

TEST(ScaleLitPixelsTest, EmptySourceGivesABlankPictureAndEmptyTargetNothing) {
  const pc::Framebuffer empty;
  // The target size alone fixes the length: 3 x 2 gives six zeros.
  EXPECT_EQ(ScaleLitPixels(empty, 3, 2), std::vector<std::uint8_t>(6, 0));
  const pc::Framebuffer one = FromColourDigits({"1"});
  EXPECT_TRUE(ScaleLitPixels(one, 0, 5).empty());
}

}  // namespace
}  // namespace picture
