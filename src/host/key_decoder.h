#pragma once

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
class KeyDecoder {
 public:
  // How long a lone Escape waits for the rest of a sequence. Terminals send a key's bytes in
  // one write, so a few tens of milliseconds are plenty, and still too short for a person.
  static constexpr std::uint64_t kEscapeTimeoutMs = 25;

  // Takes bytes read at `now_ms`; returns the keys they complete.
  std::vector<DecodedKey> Feed(std::string_view bytes, std::uint64_t now_ms);
  // Returns the keys that time alone completes: a lone Escape once its timeout has passed.
  std::vector<DecodedKey> Expire(std::uint64_t now_ms);
  // When Expire will have something to do; nullopt while no bytes are held back.
  std::optional<std::uint64_t> deadline_ms() const;

 private:
  // Decodes what is pending; an unfinished sequence stays pending unless `force` is set.
  void Decode(bool force, std::vector<DecodedKey>& keys);

  std::string pending_;
  std::uint64_t pending_since_ms_ = 0;
};

}  // namespace host
