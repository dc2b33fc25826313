// The terminal host's drawing cost against a pseudo-terminal: every cell changed, and one.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <csignal>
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
    size.ws_xpixel = 800;
    size.ws_ypixel = 500;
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
  // A new size in cells, each 10 x 20 pixels, as a terminal emulator sets it on a resize.
  void Resize(int columns, int rows) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_xpixel = static_cast<unsigned short>(columns * 10);
    size.ws_ypixel = static_cast<unsigned short>(rows * 20);
    ioctl(master_, TIOCSWINSZ, &size);
  }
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

  explicit Rig(picture::GraphicsProtocol graphics = picture::GraphicsProtocol::kSymbols) {
    host::TerminalOptions options;
    options.graphics = graphics;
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

// The plot on the screen and the terminal resized: each redraw blanks every cell and paints the
// picture afresh at the new size. Arguments: columns and rows of the larger size, the protocol.
void BM_GraphicsResize(benchmark::State& state) {
  const auto protocol = static_cast<picture::GraphicsProtocol>(state.range(2));
  Rig rig(protocol);
  pc::Framebuffer& framebuffer = rig.machine->framebuffer;
  framebuffer.active = true;
  framebuffer.Reset(640, 480);
  framebuffer.palette[15] = 0xFFFFFF;
  for (int x = 0; x < 640; ++x) {
    framebuffer.set(x, 0, 15);
    framebuffer.set(x, 479, 15);
    if (x % 7 == 0) {
      for (int y = 100; y < 380; y += 9) framebuffer.set(x, y, 15);
    }
  }
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    rig.terminal.Resize(flip ? columns - 1 : columns, flip ? rows - 1 : rows);
    raise(SIGWINCH);
    rig.host->Refresh(*rig.machine);
  }
  state.counters["bytes_per_redraw"] = benchmark::Counter(static_cast<double>(rig.terminal.bytes()),
                                                          benchmark::Counter::kAvgIterations);
}
constexpr auto kSixel = static_cast<std::int64_t>(picture::GraphicsProtocol::kSixel);
constexpr auto kSymbols = static_cast<std::int64_t>(picture::GraphicsProtocol::kSymbols);
BENCHMARK(BM_GraphicsResize)
    ->ArgNames({"columns", "rows", "protocol"})
    ->Args({80, 25, kSixel})
    ->Args({200, 60, kSixel})
    ->Args({80, 25, kSymbols})
    ->Args({200, 60, kSymbols})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
