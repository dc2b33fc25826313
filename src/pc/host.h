#pragma once

#include <cstdint>

namespace pc {

class Machine;

// What the emulated PC needs from the world around it: a person who sees its screen and types
// on its keyboard. The terminal host shows the screen in a real terminal and reads real keys;
// the headless host plays back a script and records every screen.
class Host {
 public:
  virtual ~Host() = default;
  // Brings the user's view up to date with the machine, then blocks until the keyboard buffer
  // holds at least one key word.
  virtual void WaitForKey(Machine& machine) = 0;
  // Moves keys the user has already typed into the keyboard buffer, without blocking.
  virtual void PollKeys(Machine& machine) = 0;
  // Brings the user's view up to date, then lets `delay_ms` milliseconds pass.
  virtual void Delay(Machine& machine, std::uint32_t delay_ms) = 0;
};

}  // namespace pc
