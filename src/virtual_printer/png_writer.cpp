#include "virtual_printer/png_writer.h"

#include <png.h>

#include <cmath>
#include <cstdio>

namespace prn {
namespace {

struct Target {
  OutputFile* file;
  char message[256];
};

// libpng reports errors by longjmp; this function holds nothing that needs a destructor, so
// the jump skips no clean-up. Answers false on an error, with the target's message filled in.
bool WriteRows(Target& target, const Page& page, const Compression& compression) {
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, &target,
      [](png_structp failing, png_const_charp text) {
        auto* failed = static_cast<Target*>(png_get_error_ptr(failing));
        std::snprintf(failed->message, sizeof failed->message, "%s", text);
        png_longjmp(failing, 1);
      },
      nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Written through the output file, so that a failed write keeps the system's reason.
  png_set_write_fn(
      png, &target,
      [](png_structp writing, png_bytep data, png_size_t length) {
        auto* out = static_cast<Target*>(png_get_io_ptr(writing));
        if (!out->file->Write(data, length)) {
          std::snprintf(out->message, sizeof out->message, "%s", out->file->error().c_str());
          png_longjmp(writing, 1);
        }
      },
      nullptr);
  png_set_compression_level(png, compression.level);
  png_set_compression_strategy(png, compression.strategy);
  // Filters do not help 1-bit rows; libpng would pick none for them anyway.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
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

std::string WritePng(const Page& page, OutputFile& file, const Compression& compression) {
  Target target{&file, "libpng failed"};
  if (!WriteRows(target, page, compression)) {
    return file.error().empty() ? "cannot write " + file.name() + ": " + target.message
                                : file.error();
  }
  return {};
}

namespace {

class PngPicture final : public PageDocument {
 public:
  PngPicture(OutputFile& file, const Compression& compression)
      : file_(file), compression_(compression) {}
  std::string AddPage(const Page& page) override { return WritePng(page, file_, compression_); }
  std::string Finish() override { return {}; }

 private:
  OutputFile& file_;
  Compression compression_;
};

}  // namespace

std::unique_ptr<PageDocument> OpenPngPicture(OutputFile& file, const Compression& compression) {
  return std::make_unique<PngPicture>(file, compression);
}

}  // namespace prn
