#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "pc/runtime_keyboard.h"
#include "pc/text_device.h"
#include "plot/graphics.h"
#include "plot/graphics_startup.h"

namespace plot_test {

// The standard output as the test sees it: every write kept, flushes counted.
class RecordingConsole final : public pc::TextDevice {
 public:
  void Write(std::string_view text) override { output += text; }
  void Flush() override { ++flushes; }
  std::string ReadLine(std::size_t) override { return {}; }

  std::string output;
  int flushes = 0;
};

// An emulated PC on the headless host with the given display, its console bound to a
// recording device, and the graphics library with the linked drivers registered.
struct PlotMachine {
  explicit PlotMachine(pc::DisplayHardware display = {});

  plot::GraphicsServices services() { return {machine, keyboard, graphics}; }
  // Starts graphics, failing the test if that ends the run.
  void StartGraphics();

  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  pc::NoPrinter printer;
  pc::Machine machine;
  RecordingConsole console;
  pc::RunTimeKeyboard keyboard{machine};
  plot::Graphics graphics{machine};
  plot::GraphicsState state;
};

using Point = std::pair<int, int>;  // screen x, y
using PointSet = std::set<Point>;

// Every screen pixel that is not colour 0.
PointSet InkedPixels(const pc::Framebuffer& framebuffer);

// The framebuffer region with its top-left corner at screen (left, top), as rows of '#' (ink)
// and '.' (colour 0).
std::vector<std::string> PictureOf(const pc::Framebuffer& framebuffer, int left, int top, int width,
                                   int height);

// The pixels of a '#'/'.' picture whose top-left corner lies at screen (left, top).
PointSet PixelsOfPicture(const std::vector<std::string>& rows, int left, int top);

}  // namespace plot_test

namespace plot_test {

// Reads `length` characters of the bitmap font whose first cell has its top-left corner at
// screen (x, y); '?' for a cell that is no glyph, ' ' for an empty one.
std::string ReadText(const pc::Framebuffer& framebuffer, int x, int y, int length);

}  // namespace plot_test
