#pragma once

#include <cstdint>
#include <string>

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
  // Brings the user's view up to date, then blocks until the file `fd` has bytes to read (or
  // has ended), or until the user has typed (the keys go to the keyboard buffer): a file that
  // does not answer must not keep Ctrl-Break from the program. By default, the file alone.
  virtual void WaitForFile(Machine& machine, int fd);
  // The host's name for a file the PC names in its own character set (code page 437), as
  // typed at the keyboard. Unchanged unless the host's file names are in another encoding.
  virtual std::string HostFileName(const std::string& pc_name) const { return pc_name; }
};

}  // namespace pc
