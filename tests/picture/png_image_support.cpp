/*
 * Takes image files back out of terminal output and decodes them, so that tests can look at
 * pixels. KittyFile and ItermFile cut the base64 text out of their escape sequences and turn it
 * into file bytes, which DecodePng can then read through libpng from memory. Failures come back as
 * an empty string or as text in the image's error.
 */
#include "picture/png_image_support.h"

#include <png.h>

#include <cstring>

namespace picture_test {
namespace {

// A read position in bytes owned by the caller, which must outlive the decoding.
struct Reader {
  std::string_view file;
  std::size_t at = 0;
};

void ReadFromString(png_structp png, png_bytep data, png_size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in DecodePng, so the copy below never runs
  // past the end.
  if (reader->at + length > reader->file.size()) png_error(png, "file ends early");
  std::memcpy(data, reader->file.data() + reader->at, length);
  reader->at += length;
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  unsigned group = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) continue;  // padding
    group = group << 6 | static_cast<unsigned>(value);
    bits += 6;
    // At most 10 bits are pending here, so older bits shifted out of `group` do not matter. For
    // "TQ==", 19 and 16 make 1232 with 12 bits; 1232 >> 4 is 77, 'M', and the last 4 bits are
    // dropped.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(group >> bits & 0xFF);
    }
  }
  return out;
}

}  // namespace

PngImage DecodePng(std::string_view file) {
  PngImage image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{file};
  // Must be set before the first read, because libpng's default error handler jumps back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    image.error = "not a whole PNG";
    return image;
  }
  png_set_read_fn(png, &reader, ReadFromString);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    image.error = "not a palette PNG";
    return image;
  }
  // Has to precede png_read_update_info, which applies it; rows then take `width` bytes even at 1,
  // 2 or 4 bits per pixel, as the buffer below expects.
  png_set_packing(png);  // one byte per index
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  // The entries belong to libpng and go away with `info`, so they are copied out. Red 255, green
  // 85, blue 0 becomes 0xFF5500.
  for (int i = 0; i < count; ++i) {
    image.palette.push_back(static_cast<std::uint32_t>(entries[i].red) << 16 |
                            static_cast<std::uint32_t>(entries[i].green) << 8 | entries[i].blue);
  }
  image.indices.resize(static_cast<std::size_t>(image.width) *
                       static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    png_read_row(
        png,
        image.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
        nullptr);
  }
  // Reads on to the end chunk, so a file cut off after its pixels also counts as an error.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

std::string KittyFile(std::string_view bytes, std::string& keys) {
  std::string base64;
  keys.clear();
  std::size_t at = 0;
  while ((at = bytes.find("\x1b_G", at)) != std::string_view::npos) {
    const std::size_t end = bytes.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view command = bytes.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    const std::string_view command_keys = command.substr(0, semicolon);
    if (keys.empty()) keys = std::string(command_keys);
    // Chunks are joined as text and decoded once, so a chunk may end in the middle of a base64
    // group.
    if (semicolon != std::string_view::npos) base64 += command.substr(semicolon + 1);
    at = end + 2;
    if (command_keys.find("m=1") == std::string_view::npos) break;  // the last chunk
  }
  return DecodeBase64(base64);
}

std::string ItermFile(std::string_view bytes, std::string& arguments) {
  const std::string_view introducer = "\x1b]1337;File=";
  const std::size_t at = bytes.find(introducer);
  const std::size_t colon = bytes.find(':', at);
  const std::size_t bell = bytes.find('\a', colon);
  // One check at the end is enough: a find that starts from npos gives npos again.
  if (at == std::string_view::npos || colon == std::string_view::npos ||
      bell == std::string_view::npos) {
    return {};
  }
  arguments = std::string(bytes.substr(at + introducer.size(), colon - at - introducer.size()));
  return DecodeBase64(bytes.substr(colon + 1, bell - colon - 1));
}

}  // namespace picture_test
