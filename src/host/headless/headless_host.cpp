/*
 * Plays a prepared script to the program and records what the screen showed at key waits and
 * delays. The builder calls append to one list of steps, and key waits and printer waits both
 * consume it through the same index, so the order of queuing decides which wait gets which step.
 * Time is the virtual clock's: a delay moves it on at once, a printer wait by the real time spent
 * in poll. The two screen text functions at the end serve the failure message here and other
 * readers of the text screen.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <chrono>

namespace host {

HeadlessHost& HeadlessHost::Type(std::string_view text) {
  for (const char c : text) {
    // Unsigned first, so that a code page 437 character from 0x80 up does not turn negative where
    // char is signed.
    const auto character = static_cast<std::uint8_t>(c);
    // Scan codes of the keys whose scan codes a program might look at.
    std::uint8_t scan_code = 0x02;
    if (character == pc::character::kEnter) scan_code = pc::scan::kEnter;
    if (character == pc::character::kEscape) scan_code = pc::scan::kEscape;
    if (character == pc::character::kBackspace) scan_code = pc::scan::kBackspace;
    script_.push_back({ScriptStep::Kind::kKey, pc::MakeKeyWord(scan_code, character)});
  }
  return *this;
}

HeadlessHost& HeadlessHost::Key(pc::KeyWord key) {
  script_.push_back({ScriptStep::Kind::kKey, key});
  return *this;
}

HeadlessHost& HeadlessHost::CtrlBreak() {
  script_.push_back({ScriptStep::Kind::kCtrlBreak, 0});
  return *this;
}

HeadlessHost& HeadlessHost::GiveUpPrint() {
  script_.push_back({ScriptStep::Kind::kGiveUpPrint, 0});
  return *this;
}

PrinterWaiter::Outcome HeadlessHost::WaitForPrinter(std::span<pollfd> fds,
                                                    std::uint64_t deadline_ms) {
  // Taken only when it is the very next step. With a key next, the wait polls as usual and the key
  // stays queued for the next key wait.
  if (next_ < script_.size() && script_[next_].kind == ScriptStep::Kind::kGiveUpPrint) {
    ++next_;
    return Outcome::kGivenUp;
  }
  const std::uint64_t now_ms = clock_.NowMs();
  // Must come before the subtraction below, which is unsigned and would wrap for a deadline
  // already past.
  if (now_ms >= deadline_ms) return Outcome::kDeadline;
  // Capped at a minute, which also fits poll's int. A deadline 150000 ms away polls for at most
  // 60000 ms, and the caller has to wait again for the rest.
  const int slice_ms = static_cast<int>(std::min<std::uint64_t>(deadline_ms - now_ms, 60'000));
  const auto start = std::chrono::steady_clock::now();
  const int ready = poll(fds.data(), fds.size(), slice_ms);
  const auto waited_ms =
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  // A wait that timed out has taken its whole time, whatever the real clock's rounding.
  clock_.SleepMs(ready == 0 ? std::max(waited_ms, static_cast<std::uint32_t>(slice_ms))
                            : waited_ms);
  if (ready > 0) return Outcome::kReady;
  // Reached when the slice ran out or poll failed, for example on a signal. Ready then means "look
  // again", not that a descriptor has something, so callers must cope with no progress.
  return clock_.NowMs() >= deadline_ms ? Outcome::kDeadline : Outcome::kReady;
}

void HeadlessHost::TakeSnapshot(pc::Machine& machine, Snapshot::Wait wait, std::uint32_t delay_ms) {
  Snapshot shot;
  shot.wait = wait;
  // Both callers come here before they take a key or sleep, so this is the time the wait began.
  shot.time_ms = clock_.NowMs();
  shot.delay_ms = delay_ms;
  shot.text = machine.text;
  shot.graphics = machine.framebuffer.active;
  if (shot.graphics) shot.framebuffer = machine.framebuffer;
  shot.bells_rung = machine.text.bells_rung();
  snapshots_.push_back(std::move(shot));
}

void HeadlessHost::WaitForKey(pc::Machine& machine) {
  TakeSnapshot(machine, Snapshot::Wait::kKey, 0);
  if (next_ >= script_.size()) {
    std::string screen;
    for (const std::string& row : ScreenRows(machine.text)) screen += row + "\n";
    throw ScriptEnded("the program waits for a key after the end of its script; screen:\n" +
                      screen);
  }
  // The step is consumed before its kind is checked, so a misplaced give-up step is already behind
  // the index when the exception leaves.
  const ScriptStep step = script_[next_++];
  if (step.kind == ScriptStep::Kind::kGiveUpPrint) {
    throw ScriptEnded("the program waits for a key where the script gives up a print");
  }
  if (step.kind == ScriptStep::Kind::kCtrlBreak) {
    machine.keyboard.PressCtrlBreak();
  } else {
    machine.keyboard.Push(step.key);
  }
}

void HeadlessHost::Delay(pc::Machine& machine, std::uint32_t delay_ms) {
  TakeSnapshot(machine, Snapshot::Wait::kDelay, delay_ms);
  clock_.SleepMs(delay_ms);
}

std::vector<std::string> ScreenRows(const pc::TextVideo& text) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    std::string line;
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      line.push_back(static_cast<char>(text.at(row, column).character));
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

std::string TextAt(const pc::TextVideo& text, int row, int column, int length) {
  std::string out;
  // Turns the 1-based column into a cell index and clips at the right edge: with 80 columns,
  // column 79 and length 5 give the two cells 78 and 79. Row and column must be at least 1;
  // neither is checked here.
  for (int c = column - 1; c < column - 1 + length && c < pc::TextVideo::kColumns; ++c) {
    out.push_back(static_cast<char>(text.at(row - 1, c).character));
  }
  return out;
}

}  // namespace host
