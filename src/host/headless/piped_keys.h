#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "host/key_decoder.h"

namespace host {

// The keys of a run whose standard input is not a terminal: the bytes read from a descriptor
// (a pipe, a file), decoded as a terminal's keys are. Nobody types here, so no time tells an
// Escape key from the start of a sequence: an Escape followed by `[` or `O` starts one, and an
// Escape followed by anything else, or by the end of the input, is the Escape key. Bytes are
// read only as far as the next key needs, so a script may be written while the run goes on.
class PipedKeys {
 public:
  // `typed_first` are bytes taken as read before the descriptor's.
  explicit PipedKeys(int fd, std::string typed_first = {})
      : fd_(fd), unread_(std::move(typed_first)) {}

  // The next key; nullopt once the input has ended (or cannot be read) and no key is left.
  std::optional<DecodedKey> Next();

 private:
  // Reads what the descriptor has; false at its end.
  bool ReadMore();
  // Decodes the byte at at_, once enough bytes are there to know what it
  // starts; false when more bytes must be read first.
  bool DecodeNextByte();
  void Take(const std::vector<DecodedKey>& keys);

  int fd_;
  std::string unread_;
  std::size_t at_ = 0;  // the first byte of unread_ not yet decoded
  bool ended_ = false;
  KeyDecoder decoder_;
  std::deque<DecodedKey> keys_;
};

}  // namespace host
