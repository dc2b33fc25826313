#include "picture/png_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace picture {
namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMaxDistance = 32768;
constexpr unsigned kEndOfBlock = 256;

// Writes bits least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_ += static_cast<char>(buffer_ & 0xFF);
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void PutCode(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1U) << (length - 1 - i);
    Put(reversed, length);
  }
  void Flush() {
    if (filled_ > 0) out_ += static_cast<char>(buffer_ & 0xFF);
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::string& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void PutSymbol(BitWriter& bits, unsigned symbol) {
  if (symbol < 144) {
    bits.PutCode(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.PutCode(0x190 + (symbol - 144), 9);
  } else if (symbol < 280) {
    bits.PutCode(symbol - 256, 7);
  } else {
    bits.PutCode(0xC0 + (symbol - 280), 8);
  }
}

// Length codes 257-285: the first length of each and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance codes 0-29.
constexpr std::array<std::uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, std::size_t length, std::size_t distance) {
  std::size_t code = kLengthBase.size() - 1;
  while (kLengthBase[code] > length) --code;
  PutSymbol(bits, static_cast<unsigned>(257 + code));
  bits.Put(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
  std::size_t distance_code = kDistanceBase.size() - 1;
  while (kDistanceBase[distance_code] > distance) --distance_code;
  bits.PutCode(static_cast<std::uint32_t>(distance_code), 5);
  bits.Put(static_cast<std::uint32_t>(distance - kDistanceBase[distance_code]),
           kDistanceExtra[distance_code]);
}

// How many bytes from `at` equal those `distance` before them, at most `limit`.
std::size_t MatchLength(const std::uint8_t* data, std::size_t at, std::size_t distance,
                        std::size_t limit) {
  std::size_t length = 0;
  // Eight bytes at a time while they agree (for distance 1, eight equal to the one before).
  while (length + sizeof(std::uint64_t) <= limit) {
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;
    std::memcpy(&ahead, data + at + length, sizeof ahead);
    std::memcpy(&behind, data + at + length - distance, sizeof behind);
    if (ahead != behind) break;
    length += sizeof(std::uint64_t);
  }
  while (length < limit && data[at + length] == data[at + length - distance]) ++length;
  return length;
}

// The Adler-32 of the lines: a line equal to the one above adds the same sum again, which
// zlib combines without reading the line.
uLong LinesAdler32(const std::uint8_t* data, std::size_t size, std::size_t line_bytes) {
  const uLong empty = adler32(0L, Z_NULL, 0);
  if (line_bytes == 0) return adler32(empty, data, static_cast<uInt>(size));
  uLong check = empty;
  uLong line_check = empty;
  for (std::size_t at = 0; at < size; at += line_bytes) {
    const std::size_t line = std::min(line_bytes, size - at);
    if (at == 0 || line != line_bytes ||
        !std::equal(data + at, data + at + line, data + at - line_bytes)) {
      line_check = adler32(empty, data + at, static_cast<uInt>(line));
    }
    check = adler32_combine(check, line_check, static_cast<z_off_t>(line));
  }
  return check;
}

}  // namespace

std::string DeflateScanLinesOwn(std::span<const std::uint8_t> lines, std::size_t line_bytes) {
  std::string out;
  // zlib header: deflate with a 32 KiB window, no dictionary, the check bits of 0x7801.
  out += '\x78';
  out += '\x01';
  BitWriter bits(out);
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // fixed Huffman codes
  const std::uint8_t* data = lines.data();
  const std::size_t size = lines.size();
  const bool above_reachable = line_bytes > 0 && line_bytes <= kMaxDistance;
  std::size_t at = 0;
  while (at < size) {
    if (line_bytes > 0 && at % line_bytes == 0) {
      const std::size_t line = std::min(line_bytes, size - at);
      if (above_reachable && at >= line_bytes &&
          std::equal(data + at, data + at + line, data + at - line_bytes)) {
        // A whole line as the one above: copies of it, the last one at least kMinMatch long.
        std::size_t left = line;
        while (left >= kMinMatch) {
          const std::size_t length = std::min(kMaxMatch, left);
          const std::size_t take =
              left - length > 0 && left - length < kMinMatch ? left - kMinMatch : length;
          PutMatch(bits, take, line_bytes);
          left -= take;
        }
        for (; left > 0; --left) PutSymbol(bits, data[at + line - left]);
        at += line;
        continue;
      }
    }
    const std::size_t limit = std::min(kMaxMatch, size - at);
    std::size_t run = at >= 1 ? MatchLength(data, at, 1, limit) : 0;
    std::size_t above =
        above_reachable && at >= line_bytes ? MatchLength(data, at, line_bytes, limit) : 0;
    if (above >= kMinMatch && above >= run) {
      PutMatch(bits, above, line_bytes);
      at += above;
    } else if (run >= kMinMatch) {
      PutMatch(bits, run, 1);
      at += run;
    } else {
      PutSymbol(bits, data[at]);
      ++at;
    }
  }
  PutSymbol(bits, kEndOfBlock);
  bits.Flush();
  const uLong check = LinesAdler32(data, size, line_bytes);
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>(check >> shift & 0xFF);
  return out;
}

}  // namespace picture
