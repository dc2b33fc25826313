#include "deflate/line_deflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "deflate/adler32.h"

namespace deflater {
namespace {

constexpr std::size_t kOutPiece = 64 * 1024;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMaxDistance = 32768;
constexpr unsigned kEndOfBlock = 256;
// Matches shorter than this are looked for elsewhere in the window as well.
constexpr std::size_t kShortMatch = 16;
constexpr int kHashBits = 14;

// Bits packed least significant first, as deflate packs them, handed on in pieces.
class BitWriter {
 public:
  explicit BitWriter(const DeflatedPiece& out) : out_(out) { bytes_.reserve(kOutPiece + 16); }
  // At most 32 bits at a time.
  void Put(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    if (filled_ < 32) return;
    // Four whole bytes out at once.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(buffer_ >> (8 * i)));
    buffer_ >>= 32;
    filled_ -= 32;
    if (bytes_.size() >= kOutPiece) HandOn();
  }
  void PutByte(std::uint8_t byte) { Put(byte, 8); }
  // Ends the bits on a byte boundary and hands everything on; false when `out` stopped.
  bool Finish() {
    for (; filled_ > 0; filled_ -= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
    }
    buffer_ = 0;
    filled_ = 0;
    HandOn();
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  void HandOn() {
    if (!stopped_ && !bytes_.empty()) stopped_ = !out_(bytes_.data(), bytes_.size());
    bytes_.clear();
  }
  const DeflatedPiece& out_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
  bool stopped_ = false;
};

// Deflate's fixed codes (RFC 1951, 3.2.6), bit-reversed for the writer, computed once.
struct FixedCode {
  std::uint16_t bits;
  std::uint8_t length;
};
std::uint16_t Reversed(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1U) << (length - 1 - i);
  return static_cast<std::uint16_t>(reversed);
}
const std::array<FixedCode, 288>& LiteralCodes() {
  static const std::array<FixedCode, 288> codes = [] {
    std::array<FixedCode, 288> table{};
    for (unsigned symbol = 0; symbol < 288; ++symbol) {
      std::uint32_t code;
      int length;
      if (symbol < 144) {
        code = 0x30 + symbol, length = 8;
      } else if (symbol < 256) {
        code = 0x190 + (symbol - 144), length = 9;
      } else if (symbol < 280) {
        code = symbol - 256, length = 7;
      } else {
        code = 0xC0 + (symbol - 280), length = 8;
      }
      table[symbol] = {Reversed(code, length), static_cast<std::uint8_t>(length)};
    }
    return table;
  }();
  return codes;
}

// Length codes 257-285: the first length of each and its extra bits; distance codes 0-29.
constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The length code (0-28, for symbols 257-285) of each length from 3 to 258.
const std::array<std::uint8_t, kMaxMatch + 1>& LengthCodes() {
  static const std::array<std::uint8_t, kMaxMatch + 1> codes = [] {
    std::array<std::uint8_t, kMaxMatch + 1> table{};
    std::size_t code = 0;
    for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
      while (code + 1 < kLengthBase.size() && kLengthBase[code + 1] <= length) ++code;
      table[length] = static_cast<std::uint8_t>(code);
    }
    return table;
  }();
  return codes;
}

// One block of fixed codes: literals, and copies at the distance of one byte (a run) or of
// one line (the line above).
class FixedBlock {
 public:
  explicit FixedBlock(BitWriter& bits, std::size_t line_bytes)
      : bits_(bits), codes_(LiteralCodes()), line_bytes_(line_bytes) {
    bits_.Put(1, 1);  // the last block
    bits_.Put(1, 2);  // fixed Huffman codes
    line_distance_code_ = DistanceCode(line_bytes);
  }
  void Literal(std::uint8_t byte) { Symbol(byte); }
  void Copy(std::size_t length, std::size_t distance) {
    const std::size_t code = LengthCodes()[length];
    Symbol(static_cast<unsigned>(257 + code));
    bits_.Put(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    const std::size_t distance_code = distance == 1             ? 0
                                      : distance == line_bytes_ ? line_distance_code_
                                                                : DistanceCode(distance);
    bits_.Put(Reversed(static_cast<std::uint32_t>(distance_code), 5), 5);
    bits_.Put(static_cast<std::uint32_t>(distance - kDistanceBase[distance_code]),
              kDistanceExtra[distance_code]);
  }
  void End() { Symbol(kEndOfBlock); }

 private:
  static std::size_t DistanceCode(std::size_t distance) {
    std::size_t code = kDistanceBase.size() - 1;
    while (code > 0 && kDistanceBase[code] > distance) --code;
    return code;
  }
  void Symbol(unsigned symbol) { bits_.Put(codes_[symbol].bits, codes_[symbol].length); }

  BitWriter& bits_;
  const std::array<FixedCode, 288>& codes_;
  std::size_t line_bytes_;
  std::size_t line_distance_code_;
};

// How many bytes from `at` equal those `distance` before them, at most `limit`.
std::size_t MatchLength(const std::uint8_t* data, std::size_t at, std::size_t distance,
                        std::size_t limit) {
  std::size_t length = 0;
  while (length + sizeof(std::uint64_t) <= limit) {
    std::uint64_t ahead;
    std::uint64_t behind;
    std::memcpy(&ahead, data + at + length, sizeof ahead);
    std::memcpy(&behind, data + at + length - distance, sizeof behind);
    if (ahead != behind) break;
    length += sizeof(std::uint64_t);
  }
  while (length < limit && data[at + length] == data[at + length - distance]) ++length;
  return length;
}

// The lines' Adler-32: a line equal to the one above adds the same sum again, joined without
// reading the line.
std::uint32_t LinesAdler32(std::span<const std::uint8_t> lines, std::size_t line_bytes) {
  if (line_bytes == 0) return Adler32(kAdler32Start, lines.data(), lines.size());
  std::uint32_t check = kAdler32Start;
  std::uint32_t line_check = kAdler32Start;
  for (std::size_t at = 0; at < lines.size(); at += line_bytes) {
    const std::size_t line = std::min(line_bytes, lines.size() - at);
    const std::uint8_t* start = lines.data() + at;
    if (at == 0 || line != line_bytes || std::memcmp(start, start - line_bytes, line) != 0) {
      line_check = Adler32(kAdler32Start, start, line);
    }
    check = Adler32Joined(check, line_check, line);
  }
  return check;
}

}  // namespace

// A printed page or a plot is such runs almost only (blank paper, each dot row repeated for
// taller dots), so this reads the lines about once and writes a stream close to zlib's in size.
bool DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes,
                  const DeflatedPiece& out) {
  BitWriter bits(out);
  bits.PutByte(0x78);  // deflate with a 32 KiB window, no dictionary,
  bits.PutByte(0x01);  // and the check bits of 0x7801
  const bool above_reachable = line_bytes > 0 && line_bytes <= kMaxDistance;
  FixedBlock block(bits, above_reachable ? line_bytes : 1);
  const std::uint8_t* data = lines.data();
  const std::size_t size = lines.size();
  // Where each hash of four bytes was last seen, for the ink between the runs: the rows of a
  // dot repeat a little further up or along.
  std::vector<std::uint32_t> seen(std::size_t{1} << kHashBits, 0);
  std::size_t at = 0;
  while (at < size && !bits.stopped()) {
    const std::size_t limit = std::min(kMaxMatch, size - at);
    const std::uint8_t byte = data[at];
    const std::size_t run = at >= 1 && data[at - 1] == byte ? MatchLength(data, at, 1, limit) : 0;
    // A run of the whole reach is as good as a copy can be, and shorter to write.
    const std::size_t above =
        above_reachable && at >= line_bytes && run < limit && data[at - line_bytes] == byte
            ? MatchLength(data, at, line_bytes, limit)
            : 0;
    std::size_t longer = std::max(run, above);
    std::size_t distance = above > run ? line_bytes : 1;
    if (longer < kShortMatch && at + 4 <= size) {
      std::uint32_t four;
      std::memcpy(&four, data + at, sizeof four);
      const std::uint32_t hash = (four * 2654435761U) >> (32 - kHashBits);
      const std::size_t candidate = seen[hash];
      seen[hash] = static_cast<std::uint32_t>(at);
      std::uint32_t there = 0;
      if (candidate > 0) std::memcpy(&there, data + candidate, sizeof there);
      if (candidate > 0 && at - candidate <= kMaxDistance && there == four) {
        const std::size_t found = MatchLength(data, at, at - candidate, limit);
        if (found > longer) {
          longer = found;
          distance = at - candidate;
        }
      }
    }
    if (longer >= kMinMatch) {
      block.Copy(longer, distance);
      at += longer;
    } else {
      block.Literal(data[at]);
      ++at;
    }
  }
  block.End();
  const std::uint32_t check = LinesAdler32(lines, line_bytes);
  bits.Finish();
  for (const int shift : {24, 16, 8, 0}) bits.PutByte(static_cast<std::uint8_t>(check >> shift));
  return bits.Finish();
}

std::string DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes) {
  std::string stream;
  DeflateLines(lines, line_bytes, [&stream](const std::uint8_t* bytes, std::size_t count) {
    stream.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  });
  return stream;
}

}  // namespace deflater
