/*
 * Brings PNG files, PBM files and rendered pages into one form, rows of packed bits with black
 * set, so that tests can compare them. Readers answer an empty image for a file they cannot read
 * completely. Also runs outside commands and collects their output.
 */
#include "image_files_support.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace prn_test {

namespace {

// libpng jumps back here on an error; nothing here needs a destructor run.
bool ReadPng(std::FILE* file, InkImage& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  // White is a set bit in a grey PNG.
  png_set_invert_mono(png);
  std::vector<unsigned char> row(png_get_rowbytes(png, info));
  for (int y = 0; y < image.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    image.ink.push_back(row);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

InkImage ReadPngInk(const std::string& path) {
  InkImage image;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return image;
  const bool read = ReadPng(file, image);
  std::fclose(file);
  // Rows read before an error are discarded, so a damaged file never passes for a shorter picture.
  return read ? image : InkImage{};
}

InkImage ReadPbmInk(const std::string& path) {
  InkImage image;
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  file >> magic >> image.width >> image.height;
  // Exactly one whitespace byte separates the height from the pixel data; skipping more could
  // swallow pixels that look like blanks.
  file.get();
  if (magic != "P4" || !file) return {};
  // Rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2.
  const auto row_bytes = static_cast<std::size_t>((image.width + 7) / 8);
  for (int y = 0; y < image.height; ++y) {
    std::vector<unsigned char> row(row_bytes);
    file.read(reinterpret_cast<char*>(row.data()), static_cast<long>(row_bytes));
    image.ink.push_back(row);
  }
  // A short read leaves the stream failed, so a truncated file also gives the empty image.
  return file ? image : InkImage{};
}

InkImage InkOf(const prn::Page& page) {
  InkImage image{page.width(), page.height(), {}};
  for (int y = 0; y < page.height(); ++y) {
    const auto row = page.Row(y);
    image.ink.emplace_back(row.begin(), row.end());
  }
  return image;
}

std::string Difference(const InkImage& a, const InkImage& b) {
  std::ostringstream text;
  // Sizes must agree before the loops, which index both images by the bounds of `a`.
  if (a.width != b.width || a.height != b.height) {
    text << a.width << " x " << a.height << " against " << b.width << " x " << b.height;
    return text.str();
  }
  long count = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      // The leftmost pixel is the top bit: x = 10 tests 0x80 >> 2 = 0x20 in byte 1. Padding bits
      // past the width are not looked at, whereas operator== compares them too.
      const int bit = 0x80 >> (x % 8);
      const auto column = static_cast<std::size_t>(x / 8);
      const auto row = static_cast<std::size_t>(y);
      if ((a.ink[row][column] & bit) == (b.ink[row][column] & bit)) continue;
      if (count++ == 0) first_x = x, first_y = y;
    }
  }
  text << count << " pixels differ";
  if (count > 0) text << ", the first at (" << first_x << ", " << first_y << ")";
  return text.str();
}

// Answers -1 when the pipe cannot be opened or the command did not exit normally, for instance
// when a signal ended it. Output is appended, so text already in `output` stays.
int RunCommand(const std::string& command, std::string* output) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  std::size_t count;
  // Reads to the end even when nobody wants the output, so the command cannot block on a full
  // pipe.
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    if (output != nullptr) output->append(buffer, count);
  }
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace prn_test
