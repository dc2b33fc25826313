#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/printer/printer_waiter.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace host {

// One step of a key script: a key word typed, Ctrl-Break, or Ctrl-C pressed while the printer
// keeps the program waiting.
struct ScriptStep {
  enum class Kind { kKey, kCtrlBreak, kGiveUpPrint };
  Kind kind = Kind::kKey;
  pc::KeyWord key = 0;
};

// What the user saw at one wait of the program.
struct Snapshot {
  enum class Wait { kKey, kDelay };
  Wait wait = Wait::kKey;
  std::uint64_t time_ms = 0;
  std::uint32_t delay_ms = 0;  // for a delay: how long it lasted
  pc::TextVideo text;
  bool graphics = false;
  pc::Framebuffer framebuffer;  // copied only while graphics is shown
  std::uint32_t bells_rung = 0;
};

// Thrown when the program waits for a key after the script has ended: a test that forgot a
// key fails loudly with the screen it stopped at, instead of hanging.
class ScriptEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The host of the tests: keys from a script, a virtual clock, and a snapshot at every wait.
// Keys are typed one at a time, each when the program waits for one. A printer wait lets the
// virtual clock run on by the real time it takes (a real printer takes real time), and is
// given up by a GiveUpPrint step of the script.
class HeadlessHost final : public pc::Host, public PrinterWaiter {
 public:
  explicit HeadlessHost(pc::VirtualClock& clock) : clock_(clock) {}

  // Queues keys: printable text, "\r" for Enter, "\x1b" for Escape, "\b" for Backspace.
  HeadlessHost& Type(std::string_view text);
  HeadlessHost& Key(pc::KeyWord key);
  HeadlessHost& Extended(std::uint8_t scan_code) { return Key(pc::MakeKeyWord(scan_code, 0)); }
  HeadlessHost& CtrlBreak();
  // Ctrl-C at the next printer wait, in place of the next key.
  HeadlessHost& GiveUpPrint();
  // Typed line followed by Enter.
  HeadlessHost& Line(std::string_view text) { return Type(text).Type("\r"); }

  void WaitForKey(pc::Machine& machine) override;
  void PollKeys(pc::Machine&) override {}
  void Delay(pc::Machine& machine, std::uint32_t delay_ms) override;

  std::uint64_t NowMs() const override { return clock_.NowMs(); }
  Outcome WaitForPrinter(std::span<pollfd> fds, std::uint64_t deadline_ms) override;

  const std::vector<Snapshot>& snapshots() const { return snapshots_; }
  std::size_t keys_left() const { return script_.size() - next_; }

 private:
  void TakeSnapshot(pc::Machine& machine, Snapshot::Wait wait, std::uint32_t delay_ms);

  pc::VirtualClock& clock_;
  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::vector<Snapshot> snapshots_;
};

// The screen as text, one string a row, code page 437 bytes as they are; trailing blanks are
// kept so that columns line up.
std::vector<std::string> ScreenRows(const pc::TextVideo& text);
// A row's text from `column` (1-based) on, `length` characters.
std::string TextAt(const pc::TextVideo& text, int row, int column, int length);

}  // namespace host
