#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace menu {

// A text on the heap: a length byte and the characters, in a block of length + 1 bytes.
// nullptr plays the nil pointer.
using HeapText = const std::string*;

// The longest text a length byte can carry.
constexpr std::size_t kMaxTextLength = 255;

// `text` unchanged when it has `length` characters or more, else `text` followed by as many
// copies of `fill` as bring it to `length`.
std::string PadRight(std::string_view text, char fill, std::size_t length);
inline std::string PadWithSpaces(std::string_view text, std::size_t length) {
  return PadRight(text, ' ', length);
}

// The text `text` points to; the empty string for nil.
inline std::string_view TextOf(HeapText text) {
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

}  // namespace menu
