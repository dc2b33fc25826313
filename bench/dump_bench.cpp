// The two screen dumps of a 640 x 480 screen through the printer channel into a file, for
// every printer code that prints. Each iteration is one print: the dump, and the job handed on
// to the file as the program's next key wait would.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "hardcopy/output_finishing.h"
#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"
#include "host/headless/headless_host.h"
#include "host/printer_port.h"
#include "pc/framebuffer.h"
#include "pc/machine.h"

namespace {

// The framebuffer read through the outer window's viewport, as the graphics library's get
// pixel reads it.
class FramebufferScreen final : public hardcopy::ScreenReader {
 public:
  FramebufferScreen(const pc::Framebuffer& framebuffer, hardcopy::Viewport viewport)
      : framebuffer_(framebuffer), viewport_(viewport) {}
  hardcopy::Viewport GetViewport() const override { return viewport_; }
  int GetPixel(int x, int y) const override {
    const int sx = viewport_.left + x;
    const int sy = viewport_.top + y;
    return framebuffer_.Contains(sx, sy) ? framebuffer_.at(sx, sy) : 0;
  }

 private:
  const pc::Framebuffer& framebuffer_;
  hardcopy::Viewport viewport_;
};

// A plot-like picture: a frame, axes, and a scatter of 3 x 3 markers.
void PaintPlot(pc::Framebuffer& framebuffer) {
  framebuffer.Reset(640, 480);
  for (int x = 4; x < 636; ++x) {
    framebuffer.set(x, 4, 15);
    framebuffer.set(x, 475, 15);
    framebuffer.set(x, 420, 15);
  }
  for (int y = 4; y < 476; ++y) {
    framebuffer.set(4, y, 15);
    framebuffer.set(635, y, 15);
    framebuffer.set(80, y, 15);
  }
  std::uint32_t seed = 12345;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int cx = 90 + static_cast<int>((seed >> 8) % 530);
    const int cy = 20 + static_cast<int>((seed >> 16) % 390);
    for (int d = -1; d <= 1; ++d) {
      framebuffer.set(cx + d, cy, 14);
      framebuffer.set(cx, cy + d, 14);
    }
  }
}

void BM_PrintScreen(benchmark::State& state) {
  const auto code = static_cast<std::int16_t>(state.range(0));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("kelvoran_dump_bench_" + std::to_string(getpid()) + ".prn");
  std::filesystem::remove(file);
  host::PrinterSetting setting;
  setting.kind = host::PrinterSetting::Kind::kPath;
  setting.path = file.string();
  const auto port = host::MakePrinterPort(setting);

  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  pc::Machine machine(headless, *port, clock);
  PaintPlot(machine.framebuffer);
  const FramebufferScreen screen(machine.framebuffer, {4, 4, 635, 475});
  hardcopy::PrinterChannels channels;
  hardcopy::SetUpPrinterChannels(channels, machine);

  std::uintmax_t bytes_per_print = 0;
  for (auto _ : state) {
    hardcopy::PrintScreen(screen, channels, code);
    machine.EndPrintJob();
    state.PauseTiming();
    bytes_per_print = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, 0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes_per_print));
  state.counters["bytes"] = static_cast<double>(bytes_per_print);
  std::filesystem::remove(file);
}

// Epson ESC K, L, Y, Z and ESC * 0..6; PCL at 75, 100, 150, 300 dots per inch.
BENCHMARK(BM_PrintScreen)
    ->ArgName("code")
    ->DenseRange(-4, 6)
    ->DenseRange(9, 12)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
