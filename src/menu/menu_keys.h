#pragma once

#include <cstdint>

#include "menu/menu_system.h"

namespace menu {

// Key codes as RunMenu reads them: extended keys are their scan code with bit 7 set.
namespace key {
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kHome = 0xC7;
constexpr std::uint8_t kUp = 0xC8;
constexpr std::uint8_t kLeft = 0xCB;
constexpr std::uint8_t kRight = 0xCD;
constexpr std::uint8_t kEnd = 0xCF;
constexpr std::uint8_t kDown = 0xD0;
constexpr std::uint8_t kF1 = 0xBB;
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
