/*
 * Asks the host for keys only while the buffer is empty, and ends the print job before a key wait
 * or delay.
 */
#include "pc/machine.h"

namespace pc {

bool Machine::KeyAvailable() {
  if (keyboard.empty()) host_.PollKeys(*this);
  return !keyboard.empty();
}

KeyWord Machine::ReadKeyWord() {
  if (keyboard.empty()) host_.PollKeys(*this);
  while (keyboard.empty()) {
    printer_port_.EndJob();
    host_.WaitForKey(*this);
  }
  return keyboard.Pop();
}

void Machine::Delay(std::uint32_t delay_ms) {
  printer_port_.EndJob();
  host_.Delay(*this, delay_ms);
}

}  // namespace pc
