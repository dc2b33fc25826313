#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard_buffer.h"

namespace host {

// One key the user pressed, as the PC keyboard would have reported it.
struct DecodedKey {
  enum class Kind { kKey, kCtrlBreak };
  Kind kind = Kind::kKey;
  pc::KeyWord key = 0;
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// Turns the bytes a terminal sends into PC key words. A pure function of the bytes and the
// time they arrived: an Escape byte may start a key's sequence or be the Escape key itself,
// and only the time that passes without a further byte tells the two apart.
//
// What the terminal sends of its own accord or in answer to a query (DCS, OSC, APC, PM and
// SOS strings, CSI reports with a private marker, mouse reports) is never typed: each is
// taken out whole, also when it arrives in pieces, and kept for `TakeReplies`.
class KeyDecoder {
 public:
  // How long a lone Escape waits for the rest of a sequence. Terminals send a key's bytes in
  // one write, so a few tens of milliseconds are plenty, and still too short for a person.
  static constexpr std::uint64_t kEscapeTimeoutMs = 25;
  // How long a terminal's string or report that has begun may go without a further byte
  // before it is dropped, and how long it may take in all (an answer may come a byte at a
  // time): its bytes are never typed, however long it stays unfinished.
  static constexpr std::uint64_t kReplyTimeoutMs = 1000;
  static constexpr std::uint64_t kLongestReplyMs = 5000;
  // The most replies kept until taken; older ones are dropped.
  static constexpr std::size_t kMaxKeptReplies = 32;
  // The longest unfinished sequence held whole; a longer one is dropped when it ends.
  static constexpr std::size_t kMaxHeldSequenceBytes = 4096;

  // Takes bytes read at `now_ms`; returns the keys they complete.
  std::vector<DecodedKey> Feed(std::string_view bytes, std::uint64_t now_ms);
  // Answers to queries sent at `now_ms` are awaited, until the device attributes come (the
  // last answer of all) or kLongestReplyMs have passed: meanwhile an Escape waits
  // `escape_wait_ms` for the rest, and a report that has begun waits as a string does, since
  // an answer may come a byte at a time.
  void ExpectReplies(std::uint64_t now_ms, std::uint64_t escape_wait_ms);
  // Returns the keys that time alone completes: a lone Escape once its timeout has passed.
  std::vector<DecodedKey> Expire(std::uint64_t now_ms);
  // When Expire will have something to do; nullopt while no bytes are held back.
  std::optional<std::uint64_t> deadline_ms() const;
  // The terminal's strings and reports taken out of the keys since the last call, whole
  // (ESC and terminator included), in the order they came.
  std::vector<std::string> TakeReplies();

 private:
  // Decodes what is pending; an unfinished sequence stays pending unless `force` is set.
  void Decode(bool force, std::vector<DecodedKey>& keys);
  void KeepReply(std::string_view reply);
  void TrimHeldSequence();
  bool AwaitingReplies() const;

  // How much of a held sequence's start survives trimming: its introducer and marker.
  static constexpr std::size_t kKeptStartBytes = 16;

  std::string pending_;
  // How far the unfinished sequence at the start of pending_ has been scanned, so that each
  // byte of a long one is looked at once; and whether bytes of it were dropped.
  std::size_t scanned_ = 0;
  bool held_trimmed_ = false;
  std::uint64_t replies_expected_until_ms_ = 0;
  std::uint64_t reply_wait_ms_ = 0;
  std::uint64_t pending_since_ms_ = 0;
  std::uint64_t last_fed_ms_ = 0;
  // The pending bytes begin a terminal's string or report, not a key.
  bool pending_is_reply_ = false;
  std::vector<std::string> replies_;
};

}  // namespace host
