#include "prn/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace prn {
namespace {

// libpng reports errors by longjmp; this function holds nothing that needs a destructor, so
// the jump skips no clean-up. Answers false on an error, with `message` filled in.
bool WriteRows(std::FILE* file, const Page& page, char (&message)[256]) {
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, message,
      [](png_structp failing, png_const_charp text) {
        auto* out = static_cast<char*>(png_get_error_ptr(failing));
        std::snprintf(out, 256, "%s", text);
        png_longjmp(failing, 1);
      },
      nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width()),
               static_cast<png_uint_32>(page.height()), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto per_metre = static_cast<png_uint_32>(std::lround(page.dots_per_inch() / 0.0254));
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // The page keeps ink as set bits; in a grey PNG a set bit is white.
  png_set_invert_mono(png);
  for (int y = 0; y < page.height(); ++y) png_write_row(png, page.Row(y).data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePng(const Page& page, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  char message[256] = "libpng failed";
  const bool written = WriteRows(file, page, message);
  const bool closed = std::fclose(file) == 0;
  if (!written) return message;
  if (!closed) return std::strerror(errno);
  return {};
}

}  // namespace prn
