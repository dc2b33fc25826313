/*
 * Removes key words, oldest first or all at once on Ctrl-Break.
 */
#include "pc/keyboard_buffer.h"

#include <cassert>

namespace pc {

KeyWord KeyboardBuffer::Pop() {
  assert(!keys_.empty());
  const KeyWord key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyboardBuffer::PressCtrlBreak() {
  keys_.clear();
  keys_.push_back(0);
  // Last, so the handler finds word 0 queued.
  if (ctrl_break_handler_) ctrl_break_handler_();
}

}  // namespace pc
