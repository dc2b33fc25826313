#include "deflate/line_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// What zlib reads back out of a stream; false when zlib refuses it.
bool Inflate(const std::string& stream, std::size_t size, std::vector<std::uint8_t>& out) {
  out.assign(size + 1, 0);  // one spare byte, so that a stream that holds too much is seen
  uLongf out_size = static_cast<uLongf>(out.size());
  const int status =
      uncompress(out.data(), &out_size, reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size()));
  out.resize(out_size);
  return status == Z_OK;
}

struct DeflateCase {
  const char* name;
  std::size_t line_bytes;
  std::vector<std::uint8_t> lines;
};

std::vector<std::uint8_t> Repeat(std::uint8_t byte, std::size_t count) {
  return std::vector<std::uint8_t>(count, byte);
}

std::vector<DeflateCase> Cases() {
  std::vector<DeflateCase> cases;
  cases.push_back({"nothing", 81, {}});
  cases.push_back({"one short line", 4, {0, 1, 2, 3}});
  cases.push_back({"a blank picture", 321, Repeat(0, 321 * 480)});
  // A plot's shape: a line with a few marks, then lines like it, now and then one that differs.
  std::vector<std::uint8_t> plot;
  for (int y = 0; y < 200; ++y) {
    std::vector<std::uint8_t> line(321, 0x11);
    line[0] = 0;
    line[static_cast<std::size_t>(y * 7 % 320 + 1)] = 0x4E;
    if (y % 5 != 0 && y > 0) line = std::vector<std::uint8_t>(plot.end() - 321, plot.end());
    plot.insert(plot.end(), line.begin(), line.end());
  }
  cases.push_back({"lines as the one above", 321, plot});
  // Runs longer than a match can be, lines longer than the window reaches.
  cases.push_back({"a line past the window", 40000, Repeat(7, 80000)});
  cases.push_back({"runs just past the longest match", 1000, Repeat(3, 259 * 4)});
  std::mt19937 random(20261225);
  std::vector<std::uint8_t> noise(5000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random() & 0xFF);
  cases.push_back({"noise", 100, noise});
  cases.push_back({"no line length", 0, Repeat(9, 1000)});
  return cases;
}

TEST(OwnDeflate, ZlibReadsBackEveryShapeOfPicture) {
  for (const DeflateCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string stream = deflater::DeflateLines(c.lines, c.line_bytes);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(Inflate(stream, c.lines.size(), back)) << "zlib refuses the stream";
    EXPECT_EQ(back, c.lines);
  }
}

TEST(OwnDeflate, APictureOfRepeatedLinesShrinksToAFewBytesALine) {
  const std::vector<std::uint8_t> blank(321 * 480, 0);
  EXPECT_LT(deflater::DeflateLines(blank, 321).size(), 480u * 8);
}

}  // namespace
