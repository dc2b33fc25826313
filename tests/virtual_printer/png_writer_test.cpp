/*
 * Writes one small page as a PNG, reads the file back through libpng, and compares the format, the
 * stored resolution and each pixel with what was drawn.
 */
#include "virtual_printer/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "prn_test_support.h"

namespace {

struct ReadBack {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  png_uint_32 x_per_metre = 0;
  png_uint_32 y_per_metre = 0;
  // Stays -1 when the file stores no resolution, a value that matches neither of libpng's units.
  int unit = -1;
  prn_test::Picture pixels;  // '#' for black
};

// If the file cannot be opened the defaults come back, so the caller's expectations fail on them.
ReadBack Read(const std::string& path) {
  ReadBack back;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return back;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &back.width, &back.height, &back.bit_depth, &back.colour_type, nullptr,
               nullptr, nullptr);
  png_get_pHYs(png, info, &back.x_per_metre, &back.y_per_metre, &back.unit);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < back.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    std::string line;
    for (png_uint_32 x = 0; x < back.width; ++x) {
      // In one-bit grey a set bit is white, the reverse of a Page row, where it is ink. The high
      // bit is the leftmost pixel.
      line += (row[x / 8] & (0x80 >> (x % 8))) ? '.' : '#';
    }
    back.pixels.push_back(line);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return back;
}

TEST(PngWriter, OneBitGreyWithInkBlackAndTheResolutionStored) {
  // Ten by four pixels at 100 dpi: each row spills two pixels into a second byte.
  const prn::Paper paper{"card", 0.1, 0.04, 0, 0.1};
  prn::Page page(paper, 100);
  page.FillRect(0, 0, 1, 4);
  page.FillRect(2, 1, 10, 2);
  page.FillRect(9, 3, 10, 4);
  const std::string path =
      (std::filesystem::temp_directory_path() / "prn_png_writer_test.png").string();
  std::string error;
  std::optional<prn::OutputFile> file = prn::OutputFile::Open(path, {}, error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(prn::WritePng(page, *file), "");
  ASSERT_TRUE(file->Close());
  const ReadBack back = Read(path);
  // Removed ahead of the expectations, since the checks need only the copy in memory.
  std::filesystem::remove(path);
  EXPECT_EQ(back.bit_depth, 1);
  EXPECT_EQ(back.colour_type, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(back.unit, PNG_RESOLUTION_METER);
  // 100 dots in 0.0254 metre is 3937.0 dots per metre.
  EXPECT_EQ(back.x_per_metre, 3937u) << "100 dpi";
  EXPECT_EQ(back.y_per_metre, 3937u);
  const prn_test::Picture expected = {
      "#.........",  //
      "#.########",  //
      "#.........",  //
      "#........#",  //
  };
  EXPECT_EQ(back.pixels, expected);
}

}  // namespace
