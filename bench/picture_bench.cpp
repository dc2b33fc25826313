// The cost of one redraw of the graphics screen in the terminal: Paint of a plot-like picture
// in each protocol. Run with `taskset -c 0,1` to see it on two cores.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "picture/picture.h"

namespace {

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kCyan = 11;

void HorizontalLine(pc::Framebuffer& fb, int x0, int x1, int y, std::uint8_t colour) {
  for (int x = x0; x <= x1; ++x) fb.set(x, y, colour);
}

void VerticalLine(pc::Framebuffer& fb, int x, int y0, int y1, std::uint8_t colour) {
  for (int y = y0; y <= y1; ++y) fb.set(x, y, colour);
}

// What the scatter plot leaves on the screen: a frame, two axes with ticks, rows of 8x8
// "letters" for the title and labels, and a few hundred small cross markers; beside the pixels
// the hints of the letters and the markers, which the symbols paint writes as characters.
pc::Framebuffer PlotLikePicture(int width, int height) {
  pc::Framebuffer fb;
  fb.active = true;
  fb.Reset(width, height);
  fb.palette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  HorizontalLine(fb, 0, width - 1, 0, kWhite);
  HorizontalLine(fb, 0, width - 1, height - 1, kWhite);
  VerticalLine(fb, 0, 0, height - 1, kWhite);
  VerticalLine(fb, width - 1, 0, height - 1, kWhite);
  const int left = width / 8;
  const int bottom = height - height / 8;
  HorizontalLine(fb, left, width - 20, bottom, kWhite);
  VerticalLine(fb, left, 20, bottom, kWhite);
  for (int i = 0; i <= 10; ++i) {
    VerticalLine(fb, left + i * (width - 20 - left) / 10, bottom, bottom + 4, kWhite);
    HorizontalLine(fb, left - 4, left, bottom - i * (bottom - 20) / 10, kWhite);
  }
  std::mt19937 random(42);
  fb.hints.texts.push_back(
      {200, 6, pc::TextDirection::kHorizontal, std::string(40, 'A'), kYellow, 8, 8, 0});
  for (int letter = 0; letter < 40; ++letter) {
    for (int bit = 0; bit < 64; ++bit) {
      if (random() % 3 == 0) fb.set(200 + letter * 8 + bit % 8, 6 + bit / 8, kYellow);
    }
  }
  std::uniform_int_distribution<int> marker_x(left + 4, width - 24);
  std::uniform_int_distribution<int> marker_y(24, bottom - 4);
  for (int marker = 0; marker < 300; ++marker) {
    const int x = marker_x(random);
    const int y = marker_y(random);
    HorizontalLine(fb, x - 3, x + 3, y, kCyan);
    VerticalLine(fb, x, y - 3, y + 3, kCyan);
    fb.hints.marks.push_back({pc::MarkShape::kPlus, x, y, 3, 3, kCyan, fb.hints.size()});
  }
  return fb;
}

void Paint(benchmark::State& state, picture::GraphicsProtocol protocol, int width, int height,
           picture::TerminalGeometry terminal) {
  // Two pictures a pixel apart, painted in turn: each paint is a redraw of a changed picture
  // (an unchanged one comes back from the painter's last paint without any work).
  const pc::Framebuffer picture = PlotLikePicture(width, height);
  pc::Framebuffer changed = picture;
  changed.set(width / 2, height / 2, changed.at(width / 2, height / 2) == 0 ? 15 : 0);
  picture::PicturePainter painter(protocol);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const std::string out = painter.Paint(flip ? changed : picture, terminal);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A redraw after a resize: the terminal changes size each time, so nothing of the last paint's
// set-up is reused.
void Resize(benchmark::State& state, picture::GraphicsProtocol protocol,
            picture::TerminalGeometry terminal) {
  const pc::Framebuffer picture = PlotLikePicture(640, 480);
  picture::PicturePainter painter(protocol);
  picture::TerminalGeometry other = terminal;
  other.columns -= 1;
  other.rows -= 1;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const std::string out = painter.Paint(picture, flip ? other : terminal);
    benchmark::DoNotOptimize(out.data());
  }
}

using picture::GraphicsProtocol;
constexpr picture::TerminalGeometry k80x25{80, 25, 0, 0};
constexpr picture::TerminalGeometry k80x25Of8x16{80, 25, 8, 16};
constexpr picture::TerminalGeometry k80x25Of9x20{80, 25, 9, 20};
constexpr picture::TerminalGeometry k200x60Of10x20{200, 60, 10, 20};
// 800 x 500 pixels in cells of 2 x 4: the picture is scaled to 634 x 476 and its texts redrawn.
constexpr picture::TerminalGeometry k400x120Of2x4{400, 120, 2, 4};

BENCHMARK_CAPTURE(Paint, sixel_640x480, picture::GraphicsProtocol::kSixel, 640, 480, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, sixel_640x350, picture::GraphicsProtocol::kSixel, 640, 350, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, sixel_640x480_cells_8x16, picture::GraphicsProtocol::kSixel, 640, 480,
                  k80x25Of8x16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, sixel_640x480_200x60, picture::GraphicsProtocol::kSixel, 640, 480,
                  k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, sixel_640x480_400x120_cells_2x4, picture::GraphicsProtocol::kSixel, 640,
                  480, k400x120Of2x4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, symbols_640x480, picture::GraphicsProtocol::kSymbols, 640, 480, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, symbols_640x350, picture::GraphicsProtocol::kSymbols, 640, 350, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, symbols_640x480_200x60, picture::GraphicsProtocol::kSymbols, 640, 480,
                  k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, sixel_80x25, picture::GraphicsProtocol::kSixel, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, sixel_200x60, picture::GraphicsProtocol::kSixel, k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, symbols_80x25, picture::GraphicsProtocol::kSymbols, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, symbols_200x60, picture::GraphicsProtocol::kSymbols, k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, kitty_640x480, picture::GraphicsProtocol::kKitty, 640, 480, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, kitty_640x480_cells_9x20, picture::GraphicsProtocol::kKitty, 640, 480,
                  k80x25Of9x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, kitty_640x480_200x60, picture::GraphicsProtocol::kKitty, 640, 480,
                  k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, iterm_640x480, picture::GraphicsProtocol::kIterm, 640, 480, k80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, iterm_640x480_200x60, picture::GraphicsProtocol::kIterm, 640, 480,
                  k200x60Of10x20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
