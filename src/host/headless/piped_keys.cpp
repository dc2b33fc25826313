/*
 * Turns a byte stream into keys on demand. Bytes wait in unread_ and finished keys in keys_; Next
 * decodes what it has before it reads more, and flushes the decoder once the input has ended.
 */
#include "host/headless/piped_keys.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

namespace host {
namespace {

constexpr char kEscape = '\x1b';
// A time past every Escape timeout: whatever the decoder holds back is decided now.
constexpr std::uint64_t kLongAfter = std::numeric_limits<std::uint64_t>::max() / 2;

}  // namespace

std::optional<DecodedKey> PipedKeys::Next() {
  while (keys_.empty()) {
    if (at_ < unread_.size() && DecodeNextByte()) continue;
    if (!ended_ && ReadMore()) continue;
    // A lone Escape at the very end is decoded now that nothing can follow it.
    ended_ = true;
    if (at_ < unread_.size()) continue;
    Take(decoder_.Expire(kLongAfter));
    if (keys_.empty()) return std::nullopt;
  }
  const DecodedKey key = keys_.front();
  keys_.pop_front();
  return key;
}

bool PipedKeys::ReadMore() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    // Drops the bytes already decoded, so that unread_ does not grow with the whole input.
    unread_.erase(0, at_);
    at_ = 0;
    unread_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

bool PipedKeys::DecodeNextByte() {
  const std::string_view rest = std::string_view(unread_).substr(at_);
  // A pending deadline means the decoder is inside a sequence, so an Escape arriving then is fed
  // on like other bytes.
  const bool starts_key = !decoder_.deadline_ms().has_value();
  if (rest.front() == kEscape && starts_key) {
    // Undecided until the next byte is seen; at_ stays, so the same Escape is looked at again.
    if (rest.size() < 2 && !ended_) return false;
    const bool sequence = rest.size() >= 2 && (rest[1] == '[' || rest[1] == 'O');
    if (!sequence) {
      Take(decoder_.Feed(rest.substr(0, 1), 0));
      // Forces the Escape key out before the next byte is fed: Escape then x gives two keys.
      Take(decoder_.Expire(kLongAfter));
      ++at_;
      return true;
    }
  }
  Take(decoder_.Feed(rest.substr(0, 1), 0));
  ++at_;
  return true;
}

void PipedKeys::Take(const std::vector<DecodedKey>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

}  // namespace host
