/*
 * Splits an extended key over two reads: Up, 4800h, gives 0 and then 48h.
 */
#include "pc/runtime_keyboard.h"

namespace pc {

std::uint8_t RunTimeKeyboard::ReadKey() {
  if (pending_) {
    const std::uint8_t code = *pending_;
    pending_.reset();
    return code;
  }
  const KeyWord key = machine_.ReadKeyWord();
  const std::uint8_t character = CharacterOf(key);
  // Key word 0, from Ctrl-Break, leaves nothing pending.
  if (character == 0 && key != 0) pending_ = ScanCodeOf(key);
  return character;
}

}  // namespace pc
