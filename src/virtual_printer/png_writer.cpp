#include "virtual_printer/png_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "virtual_printer/page_deflate.h"

namespace prn {
namespace {

// The CRC-32 of PNG chunks (ISO 3309), by a table of the 256 byte values.
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      values[n] = c;
    }
    return values;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes one chunk: its length, type, data and CRC.
bool WriteChunk(OutputFile& file, std::string_view type, const std::uint8_t* data,
                std::size_t count) {
  std::vector<std::uint8_t> head;
  PutBigEndian(head, static_cast<std::uint32_t>(count));
  head.insert(head.end(), type.begin(), type.end());
  std::uint32_t crc = Crc32(0, head.data() + 4, 4);
  crc = Crc32(crc, data, count);
  std::vector<std::uint8_t> tail;
  PutBigEndian(tail, crc);
  return file.Write(head.data(), head.size()) && file.Write(data, count) &&
         file.Write(tail.data(), tail.size());
}

// The page's rows as a PNG's scan lines: each after its filter byte (0, none: filters do not
// help 1-bit rows) and inverted, a set bit being white in a grey PNG and ink on the page.
// They are made in a buffer kept from page to page: a fresh megabyte for every page would
// cost as much again in page faults as making the lines.
const std::vector<std::uint8_t>& ScanLines(const Page& page) {
  static thread_local std::vector<std::uint8_t> lines;
  const std::size_t row_bytes = page.bytes_per_row();
  lines.resize((row_bytes + 1) * static_cast<std::size_t>(page.height()));
  const std::uint8_t* row = page.Rows().data();
  for (std::uint8_t* line = lines.data(); line < lines.data() + lines.size();
       line += row_bytes + 1, row += row_bytes) {
    line[0] = 0;
    // Eight bytes at a time, then the rest.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= row_bytes; i += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, row + i, sizeof word);
      word = ~word;
      std::memcpy(line + 1 + i, &word, sizeof word);
    }
    for (; i < row_bytes; ++i) line[1 + i] = static_cast<std::uint8_t>(~row[i]);
  }
  return lines;
}

}  // namespace

std::string WritePng(const Page& page, OutputFile& file, const Compression& compression) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.Write(kSignature, sizeof kSignature);
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(page.width()));
  PutBigEndian(header, static_cast<std::uint32_t>(page.height()));
  // 1 bit of grey; deflate, filters of the base set, no interlace.
  header.insert(header.end(), {1, 0, 0, 0, 0});
  WriteChunk(file, "IHDR", header.data(), header.size());
  // The resolution, in pixels per metre, so that viewers and printers keep the true size.
  const auto per_metre = static_cast<std::uint32_t>(std::lround(page.dots_per_inch() / 0.0254));
  std::vector<std::uint8_t> physical;
  PutBigEndian(physical, per_metre);
  PutBigEndian(physical, per_metre);
  physical.push_back(1);
  WriteChunk(file, "pHYs", physical.data(), physical.size());
  // The deflated lines, an IDAT chunk for each piece the deflater hands on.
  const std::vector<std::uint8_t>& lines = ScanLines(page);
  bool written = true;
  const std::string failure = DeflateLines(lines, page.bytes_per_row() + 1, compression,
                                           [&](const std::uint8_t* bytes, std::size_t count) {
                                             written = WriteChunk(file, "IDAT", bytes, count);
                                             return written;
                                           });
  if (!failure.empty()) return "cannot write " + file.name() + ": " + failure;
  WriteChunk(file, "IEND", nullptr, 0);
  if (!file.error().empty()) return file.error();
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
