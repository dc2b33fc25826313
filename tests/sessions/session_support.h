#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"

namespace session {

// A message as it stood on the message line while the program waited with it there.
struct ShownMessage {
  std::string text;  // row 22 from column 5, trailing blanks removed
  std::uint32_t delay_ms = 0;
  std::uint32_t bells_rung = 0;  // bells rung so far in the run
};

// LPT1 with a printer that takes every byte.
class CapturePort final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t byte) override {
    bytes.push_back(byte);
    return pc::printer_status::kReady;
  }
  std::vector<std::uint8_t> bytes;
};

// One whole run of the program on the headless host: type keys, run, look at what was shown.
class Session {
 public:
  Session() : host_(clock_), machine_(host_, printer_, clock_) {}

  // Queues a typed line and Enter.
  Session& Line(std::string_view text) {
    host_.Line(text);
    return *this;
  }
  host::HeadlessHost& host() { return host_; }
  pc::Machine& machine() { return machine_; }
  // Every byte the program printed.
  const std::vector<std::uint8_t>& printed() const { return printer_.bytes; }
  // After the last entry: a key for the instructions, a key for the plot, and Quit (q) in the
  // first menu.
  Session& ThenQuitAfterThePlot() {
    host_.Type("  q");
    return *this;
  }

  // Runs the program to its end and answers the exit status; the run-time error report, if
  // any, is kept in report().
  int Run();

  const std::string& report() const { return report_; }
  // The message the run ended with, for the host to leave below the last screen.
  const std::string& last_message() const { return last_message_; }
  // A row of the screen as it was when the run ended, trailing blanks removed.
  std::string Row(int row) const;
  // A row of the entry screen as the user last saw it, before the plot's instructions
  // cleared it (the final screen when the run ended before them).
  std::string EntryRow(int row) const;
  // Text at (row, column), both 1-based, of the final screen.
  std::string At(int row, int column, int length) const;
  // Every delay of the run, in order, with the message line it showed.
  std::vector<ShownMessage> Messages() const;
  // Row `row` of the screen at the first key wait after delay number `index` of Messages():
  // what the user saw when asked again.
  std::string RowAfterMessage(std::size_t index, int row) const;
  const std::vector<host::Snapshot>& snapshots() const { return host_.snapshots(); }
  std::uint32_t bells_rung() const { return machine_.text.bells_rung(); }
  const pc::TextVideo& screen() const { return machine_.text; }

 private:
  pc::VirtualClock clock_;
  host::HeadlessHost host_;
  CapturePort printer_;
  pc::Machine machine_;
  std::string report_;
  std::string last_message_;
};

std::string TrimRight(std::string text);

// The path of a file of examples/ in the source tree.
std::string ExamplePath(std::string_view name);

}  // namespace session
