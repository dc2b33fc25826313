/*
 * Feeds piped keys to the program one per key wait, and ends the run when they are used up.
 */
#include "host/headless/pipe_host.h"

#include "host/headless/key_wait_place.h"
#include "pc/cp437.h"
#include "pc/program_end.h"

namespace host {

void PipeHost::WaitForKey(pc::Machine& machine) {
  const auto key = keys_.Next();
  if (!key) {
    // Noted before the throw, while the machine still holds the screen of this wait.
    stopped_at_ = KeyWaitPlace(machine);
    throw pc::ProgramEnd(pc::kCtrlBreakStatus, "");
  }
  if (key->kind == DecodedKey::Kind::kCtrlBreak) {
    machine.keyboard.PressCtrlBreak();
  } else {
    machine.keyboard.Push(key->key);
  }
}

std::string PipeHost::HostFileName(const std::string& pc_name) const {
  return pc::Cp437ToUtf8(pc_name);
}

}  // namespace host
