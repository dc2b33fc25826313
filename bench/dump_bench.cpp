// The two screen dumps of a 640 x 480 screen, read back through the graphics library, through the
// printer channel into a file, for every printer code that prints. Each iteration is one print: the
// dump, and the job handed on to the file as the program's next key wait would.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/plot_graphics_screen.h"
#include "hardcopy/output_finishing.h"
#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"
#include "host/headless/headless_host.h"
#include "host/printer/printer_port.h"
#include "pc/framebuffer.h"
#include "pc/machine.h"
#include "pc/runtime_keyboard.h"
#include "pc/text_device.h"
#include "plot/graphics.h"
#include "plot/graphics_startup.h"

namespace {

// The standard output of the graphics start-up, which only a failure would use.
class SilentConsole final : public pc::TextDevice {
 public:
  void Write(std::string_view) override {}
  void Flush() override {}
  std::string ReadLine(std::size_t) override { return {}; }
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
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  const auto port = host::MakePrinterPort(setting, headless);
  pc::Machine machine(headless, *port, clock);
  SilentConsole console;
  machine.BindConsole(&console);
  pc::RunTimeKeyboard keyboard(machine);
  plot::Graphics graphics(machine);
  const plot::GraphicsServices services{machine, keyboard, graphics};
  plot::RegisterLinkedGraphics(services);
  plot::GraphicsState graphics_state;
  plot::StartGraphics(services, graphics_state);
  PaintPlot(machine.framebuffer);
  // The outer window, as the plot leaves it for the dump.
  graphics.SetViewPort(4, 4, 635, 475, true);
  const app::PlotGraphicsScreen screen(graphics);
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
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes_per_print));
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
