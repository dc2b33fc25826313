#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"

namespace pc {

// The run-time's standard keyboard reader, with a pending code of its own: an extended key
// reads as 0 and then, on the next read, as its scan code.
class RunTimeKeyboard {
 public:
  explicit RunTimeKeyboard(Machine& machine) : machine_(machine) {}

  bool KeyPressed() { return pending_.has_value() || machine_.KeyAvailable(); }
  std::uint8_t ReadKey();
  // Waits until a key is available and reads exactly one code, which is discarded.
  void WaitForKey() { ReadKey(); }

 private:
  Machine& machine_;
  std::optional<std::uint8_t> pending_;
};

}  // namespace pc
