#pragma once

#include <cstdint>

#include "menu/menu_system.h"
#include "pc/keyboard_buffer.h"

namespace menu {

// Key codes as RunMenu reads them: extended keys are their scan code with bit 7 set.
namespace key {
constexpr std::uint8_t kExtendedBit = 0x80;
constexpr std::uint8_t Extended(std::uint8_t scan_code) {
  return static_cast<std::uint8_t>(kExtendedBit | scan_code);
}
constexpr std::uint8_t kEnter = pc::character::kEnter;
constexpr std::uint8_t kEscape = pc::character::kEscape;
constexpr std::uint8_t kHome = Extended(pc::scan::kHome);
constexpr std::uint8_t kUp = Extended(pc::scan::kUp);
constexpr std::uint8_t kLeft = Extended(pc::scan::kLeft);
constexpr std::uint8_t kRight = Extended(pc::scan::kRight);
constexpr std::uint8_t kEnd = Extended(pc::scan::kEnd);
constexpr std::uint8_t kDown = Extended(pc::scan::kDown);
constexpr std::uint8_t kF1 = Extended(pc::scan::kF1);
}  // namespace key

// What a key does in the menu on top of the open-menu stack.
enum class MenuAction {
  kIgnore,
  kPreviousItem,
  kNextItem,
  kFirstItem,
  kLastItem,
  kChoose,
  kBack,
  kBackAndPrevious,
  kBackAndNext,
  kExitKey,
  // A printable key: the action when it matches an item's hot letter, else ignored.
  kHotLetter,
};

// What RunMenu knows about the menu on top when it reads a key.
struct KeyContext {
  Orientation orientation = Orientation::kVertical;
  // The current item opens a submenu.
  bool has_submenu = false;
  // The orientation of the menu below on the stack; none when the top menu is the only one.
  bool has_menu_below = false;
  Orientation below_orientation = Orientation::kVertical;
};

// The action for `key_code`. Enter, Escape and the cursor keys come first, then the exit keys,
// then hot letters, so an exit key never loses its meaning to a hot letter.
MenuAction ActionForKey(std::uint8_t key_code, const KeyContext& context, const KeySet& exit_keys);

}  // namespace menu
