#pragma once

// The few calls of zlib's interface that the program makes, for the page: zlib is not there for
// the browser. The checksums of PNG and zlib streams (crc32, adler32, adler32_combine), and a
// deflate that writes stored blocks (RFC 1951, 3.2.4) in a valid zlib stream (RFC 1950): a
// PDF's FlateDecode filter reads it as it reads a compressed one, and the virtual printer's
// pages are larger for it (a Letter page at 300 dpi is about 1 MB) and cost no time to make.
// deflate's level and strategy are taken and ignored.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_STREAM_ERROR (-2)
#define Z_BUF_ERROR (-5)
#define Z_NO_FLUSH 0
#define Z_FINISH 4
#define Z_DEFLATED 8
#define Z_DEFAULT_STRATEGY 0

using uInt = unsigned;
using uLong = unsigned long;
using Bytef = unsigned char;
using z_off_t = long;
#define Z_NULL nullptr

// The CRC of PNG chunks: polynomial EDB88320h, bit by bit (only a picture's few chunks).
inline uLong crc32(uLong crc, const unsigned char* bytes, uInt count) {
  if (bytes == nullptr) return 0;
  std::uint32_t value = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFU;
  for (uInt i = 0; i < count; ++i) {
    value ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320U & (0U - (value & 1U)));
  }
  return value ^ 0xFFFFFFFFU;
}

constexpr std::uint32_t kAdlerModulus = 65521;

inline uLong adler32(uLong adler, const unsigned char* bytes, uInt count) {
  if (bytes == nullptr) return 1;
  std::uint32_t a = static_cast<std::uint32_t>(adler & 0xFFFF);
  std::uint32_t b = static_cast<std::uint32_t>(adler >> 16);
  for (uInt i = 0; i < count; ++i) {
    a = (a + bytes[i]) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return static_cast<uLong>(b) << 16 | a;
}

// The Adler-32 of two pieces one after the other, from theirs and the second one's length.
inline uLong adler32_combine(uLong first, uLong second, z_off_t second_length) {
  const std::uint64_t length = static_cast<std::uint64_t>(second_length) % kAdlerModulus;
  const std::uint64_t a1 = first & 0xFFFF, b1 = first >> 16 & 0xFFFF;
  const std::uint64_t a2 = second & 0xFFFF, b2 = second >> 16 & 0xFFFF;
  const std::uint64_t a = (a1 + a2 + kAdlerModulus - 1) % kAdlerModulus;
  const std::uint64_t b = (b1 + b2 + length * a1 % kAdlerModulus + kAdlerModulus - length) % kAdlerModulus;
  return static_cast<uLong>(b << 16 | a);
}

struct StoredDeflateState;

struct z_stream {
  unsigned char* next_in = nullptr;
  unsigned avail_in = 0;
  unsigned char* next_out = nullptr;
  unsigned avail_out = 0;
  StoredDeflateState* state = nullptr;
};

// What is waiting to go out (headers and stored blocks), and the running Adler-32 check.
struct StoredDeflateState {
  std::vector<unsigned char> out;
  std::size_t sent = 0;
  std::uint32_t adler_a = 1;
  std::uint32_t adler_b = 0;
  std::vector<unsigned char> block;
  bool finished = false;
};

namespace stored_zlib {

// A stored block holds at most 65535 bytes.
constexpr std::size_t kBlockBytes = 65535;

inline void PutBlock(StoredDeflateState& state, bool last) {
  const auto length = static_cast<std::uint16_t>(state.block.size());
  state.out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00, padded to the byte
  state.out.push_back(static_cast<unsigned char>(length & 0xFF));
  state.out.push_back(static_cast<unsigned char>(length >> 8));
  state.out.push_back(static_cast<unsigned char>(~length & 0xFF));
  state.out.push_back(static_cast<unsigned char>((~length >> 8) & 0xFF));
  state.out.insert(state.out.end(), state.block.begin(), state.block.end());
  state.block.clear();
}

inline void Take(StoredDeflateState& state, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    state.adler_a = (state.adler_a + bytes[i]) % kAdlerModulus;
    state.adler_b = (state.adler_b + state.adler_a) % kAdlerModulus;
    state.block.push_back(bytes[i]);
    if (state.block.size() == kBlockBytes) PutBlock(state, false);
  }
}

}  // namespace stored_zlib

inline int deflateInit2(z_stream* stream, int /*level*/, int method, int window_bits,
                        int /*memory_level*/, int /*strategy*/) {
  if (method != Z_DEFLATED || window_bits != 15) return Z_STREAM_ERROR;
  stream->state = new StoredDeflateState;
  // CMF 78h: deflate, 32 KiB window; FLG 01h: no dictionary, the check bits of 7801h.
  stream->state->out = {0x78, 0x01};
  return Z_OK;
}

inline int deflate(z_stream* stream, int flush) {
  StoredDeflateState* state = stream->state;
  if (state == nullptr) return Z_STREAM_ERROR;
  stored_zlib::Take(*state, stream->next_in, stream->avail_in);
  stream->next_in += stream->avail_in;
  stream->avail_in = 0;
  if (flush == Z_FINISH && !state->finished) {
    stored_zlib::PutBlock(*state, true);
    for (const std::uint32_t part : {state->adler_b, state->adler_a}) {
      state->out.push_back(static_cast<unsigned char>(part >> 8));
      state->out.push_back(static_cast<unsigned char>(part & 0xFF));
    }
    state->finished = true;
  }
  const std::size_t count =
      std::min<std::size_t>(stream->avail_out, state->out.size() - state->sent);
  std::memcpy(stream->next_out, state->out.data() + state->sent, count);
  stream->next_out += count;
  stream->avail_out -= static_cast<unsigned>(count);
  state->sent += count;
  if (state->sent == state->out.size()) {
    state->out.clear();
    state->sent = 0;
    if (state->finished) return Z_STREAM_END;
  }
  return Z_OK;
}

inline int deflateEnd(z_stream* stream) {
  delete stream->state;
  stream->state = nullptr;
  return Z_OK;
}
