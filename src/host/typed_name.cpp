#include "host/typed_name.h"

#include <cstdint>

#include "pc/cp437.h"

namespace host {

namespace {

// The code point that starts at `at`, and its length; nullopt for bytes that are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) {
    length = 1;
    code_point = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = code_point << 6 | (next & 0x3Fu);
  }
  // An overlong form or a surrogate decodes to a character whose own bytes are other ones.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < kShortest[length] || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return code_point;
}

}  // namespace

std::optional<std::string> KeysTypingName(std::string_view name, std::size_t capacity,
                                          std::string& error) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size();) {
    const auto code_point = NextCodePoint(name, at);
    if (!code_point) {
      error = "is not UTF-8, so it cannot be typed at the prompt";
      return std::nullopt;
    }
    const auto code = pc::UnicodeToCp437(*code_point);
    // A key of a code below 20h, or DEL, is a command of the line editor, not a character.
    if (!code || *code < 0x20 || *code == 0x7F) {
      error = "holds a character that cannot be typed at the prompt";
      return std::nullopt;
    }
    ++characters;
  }
  if (characters > capacity) {
    error = "is longer than the prompt takes (" + std::to_string(capacity) + " characters)";
    return std::nullopt;
  }
  return std::string(name) + '\r';
}

}  // namespace host
