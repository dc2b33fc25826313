#include "host/terminal/palette_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace host {
namespace {

constexpr int kBitsPerPixel = 4;
constexpr unsigned kColourNumberMask = 0x0F;
// One IDAT chunk for a picture of any common size: fewer chunk headers and CRCs.
constexpr std::size_t kCompressionBufferBytes = 256 * 1024;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

std::string EncodePalettePng(std::span<const std::uint8_t> colours, int width, int height,
                             const std::array<std::uint32_t, 16>& palette) {
  const auto columns = static_cast<std::size_t>(width);
  if (width <= 0 || height <= 0 || colours.size() < columns * static_cast<std::size_t>(height)) {
    return {};
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  std::string out;
  std::vector<png_byte> row((columns + 1) / 2);
  // libpng reports a failure by a jump back here; only plain data lives across it.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               kBitsPerPixel, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[16];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    entries[i] = {static_cast<png_byte>(palette[i] >> 16 & 0xFF),
                  static_cast<png_byte>(palette[i] >> 8 & 0xFF),
                  static_cast<png_byte>(palette[i] & 0xFF)};
  }
  png_set_PLTE(png, info, entries, static_cast<int>(palette.size()));
  // Palette pictures compress best unfiltered; a plot is mostly runs of the background,
  // which the fastest level packs almost as tightly as the slowest.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_buffer_size(png, kCompressionBufferBytes);
  png_write_info(png, info);
  const std::size_t pairs = columns / 2;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixels = colours.data() + static_cast<std::size_t>(y) * columns;
    // An enlarged picture repeats rows: the packed row of the one above serves again.
    if (y == 0 || !std::equal(pixels, pixels + columns, pixels - columns)) {
      for (std::size_t i = 0; i < pairs; ++i) {
        row[i] = static_cast<png_byte>((pixels[2 * i] & kColourNumberMask) << 4 |
                                       (pixels[2 * i + 1] & kColourNumberMask));
      }
      if (columns % 2 != 0) {
        row[pairs] = static_cast<png_byte>((pixels[columns - 1] & kColourNumberMask) << 4);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string EncodeFramePng(const PictureFrame& frame) {
  const int width = frame.placement.columns * frame.cell.width_px;
  const int height = frame.placement.rows * frame.cell.height_px;
  const ScaledPixels pixels(frame.framebuffer, width, height);
  return EncodePalettePng(pixels.pixels(), width, height, frame.palette);
}

}  // namespace host
