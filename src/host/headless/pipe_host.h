#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/headless/piped_keys.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace host {

// The host of a run whose keys come from a pipe or a file: each key is typed when the program
// waits for one, time is the virtual clock's (a two-second message takes none), and nothing is
// shown while the run goes on; the caller shows the last screen at the end. When the program
// waits for a key after the input has ended, the run ends as by Ctrl-Break (status 255), and
// stopped_at() says where.
class PipeHost final : public pc::Host {
 public:
  // `typed_first`: keys, as a terminal sends them, typed before those of the input.
  PipeHost(int input_fd, pc::VirtualClock& clock, std::string typed_first = {})
      : keys_(input_fd, std::move(typed_first)), clock_(clock) {}

  void WaitForKey(pc::Machine& machine) override;
  void PollKeys(pc::Machine&) override {}
  void Delay(pc::Machine&, std::uint32_t delay_ms) override { clock_.SleepMs(delay_ms); }
  // A typed name (code page 437) is the UTF-8 name of the file, as in a terminal.
  std::string HostFileName(const std::string& pc_name) const override;

  // Where the program waited when the keys ran out ("the prompt 'X variable :'"); empty
  // while they have not.
  const std::string& stopped_at() const { return stopped_at_; }

 private:
  PipedKeys keys_;
  pc::VirtualClock& clock_;
  std::string stopped_at_;
};

}  // namespace host
