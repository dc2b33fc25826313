/*
 * Plays whole runs of the program on the headless host and answers questions about what was shown.
 * Run() comes first; the other methods then read either the final screen in machine_.text or the
 * snapshots the host took at each wait, so the order of those snapshots decides the result.
 */
#include "sessions/session_support.h"

#include "app/program.h"
#include "pc/program_end.h"

namespace session {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int Session::Run() {
  try {
    app::RunProgram(machine_);
  } catch (const pc::ProgramEnd& end) {
    // The program's end arrives as an exception, so its report and closing message must be copied
    // before the handler leaves.
    report_ = end.report();
    last_message_ = end.last_message();
    return end.status();
  }
}

std::string Session::Row(int row) const {
  return TrimRight(host::TextAt(machine_.text, row, 1, pc::TextVideo::kColumns));
}

std::string Session::EntryRow(int row) const {
  // The final screen stands in when no snapshot precedes the instructions.
  const pc::TextVideo* entry_screen = &machine_.text;
  for (const host::Snapshot& shot : host_.snapshots()) {
    if (host::TextAt(shot.text, 2, 1, 20) == "1.  Press any key to") break;
    entry_screen = &shot.text;
  }
  return TrimRight(host::TextAt(*entry_screen, row, 1, pc::TextVideo::kColumns));
}

std::string Session::At(int row, int column, int length) const {
  return host::TextAt(machine_.text, row, column, length);
}

std::vector<ShownMessage> Session::Messages() const {
  std::vector<ShownMessage> messages;
  for (const host::Snapshot& shot : host_.snapshots()) {
    // Key waits also leave snapshots; only delays show a timed message.
    if (shot.wait != host::Snapshot::Wait::kDelay) continue;
    messages.push_back(
        {TrimRight(host::TextAt(shot.text, 22, 5, 76)), shot.delay_ms, shot.bells_rung});
  }
  return messages;
}

std::string Session::RowAfterMessage(std::size_t index, int row) const {
  std::size_t delays = 0;
  bool found = false;
  for (const host::Snapshot& shot : host_.snapshots()) {
    if (shot.wait == host::Snapshot::Wait::kDelay) {
      // A further delay clears `found` again, so a key wait counts only for the delay directly
      // before it.
      found = delays++ == index;
    } else if (found) {
      return TrimRight(host::TextAt(shot.text, row, 1, pc::TextVideo::kColumns));
    }
  }
  return "(no key wait after that message)";
}

std::string ExamplePath(std::string_view name) {
  return std::string(KELVORAN_SOURCE_DIR) + "/examples/" + std::string(name);
}

}  // namespace session
