// The key decoder on arbitrary bytes: the keys must not depend on how the bytes are split into
// reads (all at the same moment), and nothing may be held back without a deadline.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/key_decoder.h"

namespace {

// Far past every wait of the decoder.
constexpr std::uint64_t kLater = 1'000'000;

std::vector<host::DecodedKey> Finish(host::KeyDecoder& decoder,
                                     std::vector<host::DecodedKey> keys) {
  for (const host::DecodedKey& key : decoder.Expire(kLater)) keys.push_back(key);
  if (decoder.deadline_ms()) std::abort();  // held bytes that time alone would never decide
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte seeds the read sizes; the rest is what the terminal sent.
  unsigned seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  host::KeyDecoder whole;
  const std::vector<host::DecodedKey> at_once = Finish(whole, whole.Feed(bytes, 0));

  host::KeyDecoder split;
  std::vector<host::DecodedKey> in_reads;
  for (std::size_t at = 0; at < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t length = 1 + (seed >> 16) % 7;
    for (const host::DecodedKey& key : split.Feed(bytes.substr(at, length), 0)) {
      in_reads.push_back(key);
    }
    at += length;
  }
  in_reads = Finish(split, std::move(in_reads));
  if (in_reads != at_once) std::abort();
  return 0;
}
