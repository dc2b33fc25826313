// The terminal host's drawing cost against a pseudo-terminal: every cell changed, and one.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <memory>
#include <string>
#include <thread>

#include "host/terminal/terminal_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"

namespace {

// A pseudo-terminal of 80 x 25 whose far side is read away as fast as the host writes, as a
// terminal emulator would; the count of bytes drawn is kept for the report.
class DrainedTerminal {
 public:
  DrainedTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    drain_ = std::thread([this] {
      char buffer[65536];
      pollfd master{master_, POLLIN, 0};
      while (!stop_) {
        if (poll(&master, 1, 20) <= 0) continue;
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) bytes_ += static_cast<std::size_t>(got);
      }
    });
  }
  ~DrainedTerminal() {
    stop_ = true;
    drain_.join();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  std::size_t bytes() const { return bytes_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> bytes_{0};
  std::thread drain_;
};

struct Rig {
  DrainedTerminal terminal;
  std::unique_ptr<host::TerminalHost> host;
  pc::NoPrinter printer;
  pc::RealClock clock;
  std::unique_ptr<pc::Machine> machine;

  Rig() {
    host::TerminalOptions options;
    options.input_fd = terminal.slave();
    options.output_fd = terminal.slave();
    options.terminal_type = "xterm-256color";
    std::string error;
    host = host::TerminalHost::Open(options, error);
    if (!host) std::abort();
    machine = std::make_unique<pc::Machine>(*host, printer, clock);
    host->Refresh(*machine);
  }
  ~Rig() { host->Shutdown(pc::TextVideo{}); }
};

void BM_FullRedraw(benchmark::State& state) {
  Rig rig;
  std::uint8_t flip = 0;
  for (auto _ : state) {
    flip ^= 1;
    for (int row = 0; row < pc::TextVideo::kRows; ++row) {
      for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
        // Box drawing and colours, as a menu screen has them.
        rig.machine->text.at(row, column) = {
            static_cast<std::uint8_t>(flip ? 0xC4 : 'A' + column % 26),
            static_cast<std::uint8_t>(flip ? 0x1F : 0x70)};
      }
    }
    rig.host->Refresh(*rig.machine);
  }
  state.counters["bytes_per_redraw"] = benchmark::Counter(static_cast<double>(rig.terminal.bytes()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRedraw);

void BM_OneCellChange(benchmark::State& state) {
  Rig rig;
  std::uint8_t flip = 0;
  for (auto _ : state) {
    flip ^= 1;
    rig.machine->text.at(12, 40) = {static_cast<std::uint8_t>(flip ? 'X' : 'O'), 0x07};
    rig.host->Refresh(*rig.machine);
  }
  state.counters["bytes_per_redraw"] = benchmark::Counter(static_cast<double>(rig.terminal.bytes()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
