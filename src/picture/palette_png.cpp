/*
 * Turns one byte per pixel into a 4-bit palette PNG held in a string. EncodePalettePng checks the
 * sizes, packs the rows into one buffer of scan lines and passes it to AssemblePng, which has it
 * deflated and wraps header, palette and data as chunks. EncodeFramePng enters the same path with
 * a frame's pixels. LineBytes gives the row stride both to the packing and to the compression,
 * which must agree on it.
 */
#include "picture/palette_png.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "picture/png_deflate.h"

namespace picture {
namespace {

// Keeps a number to its own half byte: 0x12 is stored as 2 and cannot spill into the pixel beside
// it.
constexpr unsigned kColourNumberMask = 0x0F;
constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
// IHDR: 4 bits a pixel, colour type 3 (palette), deflate, adaptive filtering, no interlace.
constexpr std::uint8_t kBitDepth = 4;
constexpr std::uint8_t kPaletteColourType = 3;
// Every scan line is stored unfiltered (filter type 0): palette pictures compress best so.
constexpr std::uint8_t kNoFilter = 0;

void AppendBigEndian(std::string& out, std::uint32_t value) {
  // Highest byte first, as PNG stores its integers: 640 becomes 00 00 02 80.
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>(value >> shift & 0xFF);
}

// A chunk: its length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  // Taken only after both appends, since a growing string may move its bytes.
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
  AppendBigEndian(out, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), checked,
                                                        static_cast<uInt>(out.size() - start))));
}

// Two pixels a byte, the left one in the high half, after the filter byte.
void PackLine(const std::uint8_t* pixels, std::size_t columns, std::uint8_t* line) {
  line[0] = kNoFilter;
  const std::size_t pairs = columns / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    line[1 + i] = static_cast<std::uint8_t>((pixels[2 * i] & kColourNumberMask) << 4 |
                                            (pixels[2 * i + 1] & kColourNumberMask));
  }
  // The pairs leave out the last pixel of an odd width: of 5 pixels, the fifth goes to line[3]
  // with a zero low half.
  if (columns % 2 != 0) {
    line[1 + pairs] = static_cast<std::uint8_t>((pixels[columns - 1] & kColourNumberMask) << 4);
  }
}

// The filter byte, then the pixels rounded up to whole bytes: widths 5 and 6 both give 1 + 3 = 4.
std::size_t LineBytes(int width) { return 1 + (static_cast<std::size_t>(width) + 1) / 2; }

std::string AssemblePng(int width, int height, const std::array<std::uint32_t, 16>& palette,
                        const std::vector<std::uint8_t>& lines) {
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  for (const std::uint8_t byte :
       {kBitDepth, kPaletteColourType, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) {
    header += static_cast<char>(byte);
  }
  std::string entries;
  for (const std::uint32_t rgb : palette) {
    for (const int shift : {16, 8, 0}) entries += static_cast<char>(rgb >> shift & 0xFF);
  }
  const std::string data = DeflateScanLines(lines, LineBytes(width));
  std::string out(kSignature);
  // Apart from the signature and the compressed data, the chunks take 109 bytes (IHDR 25, PLTE 60,
  // IDAT 12, IEND 12), so 128 spares a second allocation.
  out.reserve(out.size() + data.size() + 128);
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "PLTE", entries);
  AppendChunk(out, "IDAT", data);
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::string EncodePalettePng(std::span<const std::uint8_t> colours, int width, int height,
                             const std::array<std::uint32_t, 16>& palette) {
  const auto columns = static_cast<std::size_t>(width);
  const auto rows = static_cast<std::size_t>(height);
  // The signs are tested first, so that a negative size turned into a huge unsigned one never
  // reaches the product. Pixels beyond columns * rows are ignored.
  if (width <= 0 || height <= 0 || colours.size() < columns * rows) return {};
  const std::size_t line_bytes = LineBytes(width);
  std::vector<std::uint8_t> lines(line_bytes * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    PackLine(colours.data() + y * columns, columns, lines.data() + y * line_bytes);
  }
  return AssemblePng(width, height, palette, lines);
}

ImageSize FramePngSize(const PicturePlacement& placement, CellSize cell) {
  return {placement.columns * cell.width_px, placement.rows * cell.height_px};
}

// Gives an empty string when the frame's pixels are fewer than its size needs, as when they were
// left at their empty default.
std::string EncodeFramePng(const PictureFrame& frame) {
  const ImageSize size = FramePngSize(frame.placement, frame.cell);
  return EncodePalettePng(frame.pixels, size.width_px, size.height_px, frame.palette);
}

}  // namespace picture
