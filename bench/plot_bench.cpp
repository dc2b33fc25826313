// Drawing one plot on VGA (640 x 480): 200 cases, three Y variables, every run from graphics
// start-up to the hand-over to output finishing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "host/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "pc/runtime_keyboard.h"
#include "plot/graphics.h"
#include "plot/graphics_startup.h"
#include "plot/scatter_plot.h"
#include "plot/world_window.h"
#include "records/data_matrix.h"
#include "records/plot_settings.h"

namespace {

// The machine, graphics, data and settings are set up once, outside the loop, so the time measured
// is that of DrawScatterPlot and its callback. All iterations draw the same plot on the same
// machine.
void BM_DrawScatterPlotVga(benchmark::State& state) {
  pc::VirtualClock clock;
  host::HeadlessHost host(clock);
  pc::NoPrinter printer;
  pc::Machine machine(host, printer, clock, pc::DisplayHardware{plot::adapter::kVga, 2});
  pc::RunTimeKeyboard keyboard(machine);
  plot::Graphics graphics(machine);
  plot::GraphicsServices services{machine, keyboard, graphics};
  plot::RegisterLinkedGraphics(services);

  records::DataMatrix data;
  data.CaseCount = records::kMaxCases;
  data.VariableCount = 4;
  // Cases and variables count from 1. Variable 1 is the case number; 2 and 3 swing between 10 and
  // 90, and 4 climbs from 0.5 to 100, so every point lies inside the axis ranges set below.
  for (int c = 1; c <= data.CaseCount; ++c) {
    data.at(c, 1) = c;
    data.at(c, 2) = 50 + 40 * std::sin(c / 10.0);
    data.at(c, 3) = 50 + 40 * std::cos(c / 15.0);
    data.at(c, 4) = c / 2.0;
  }
  records::PlotSettings settings;
  settings.XVariable = 1;
  settings.YCount = 3;
  // The first YCount entries name the variables drawn, here 2, 3 and 4; the rest stay 0.
  settings.YVariables = {0, 2, 3, 4, 0, 0};
  settings.Title = "Benchmark plot";
  // Each length is set by hand and must follow its text: "Benchmark plot" has 14 characters.
  settings.TitleLength = 14;
  settings.HorizontalLabel = "Case number";
  settings.HorizontalLabelLength = 11;
  settings.VerticalLabel = "Value";
  settings.VerticalLabelLength = 5;
  settings.HorizontalLow = 1;
  settings.HorizontalHigh = 200;
  settings.VerticalLow = 0;
  settings.VerticalHigh = 100;

  plot::GraphicsState graphics_state;
  plot::WorldWindows windows;
  plot::PlotRun run{services, graphics_state, windows, data, settings};
  for (auto _ : state) {
    // The callback closes the graphics at the end of each run, so the next iteration has to start
    // them again.
    plot::DrawScatterPlot(run, [&graphics] { graphics.CloseGraph(); });
    benchmark::DoNotOptimize(machine.framebuffer.pixels.data());
  }
  // An item is one plotted point: 200 cases x 3 Y variables = 600 per iteration.
  state.SetItemsProcessed(state.iterations() * data.CaseCount * settings.YCount);
}
BENCHMARK(BM_DrawScatterPlotVga)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
