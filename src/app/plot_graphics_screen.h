#pragma once

#include <cstdint>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"
#include "pc/runtime_keyboard.h"
#include "plot/graphics.h"

namespace app {

// The graphics library's screen as the hard copy reads it: its current viewport, get pixel and
// close graphics.
class PlotGraphicsScreen final : public hardcopy::GraphicsScreen {
 public:
  explicit PlotGraphicsScreen(plot::Graphics& graphics) : graphics_(graphics) {}

  hardcopy::Viewport GetViewport() const override;
  int GetPixel(int x, int y) const override { return graphics_.GetPixel(x, y); }
  void ReadInkBits(int y, int byte_count, std::uint8_t* bits) const override {
    graphics_.ReadInkBits(y, byte_count, bits);
  }
  void CloseGraph() override { graphics_.CloseGraph(); }

 private:
  plot::Graphics& graphics_;
};

// hardcopy::FinishOutput on the graphics library's screen, as the plot calls it.
void FinishOutput(pc::RunTimeKeyboard& keyboard, hardcopy::PrinterChannels& channels,
                  plot::Graphics& graphics, std::uint8_t print_mode, std::int16_t printer_code);

}  // namespace app
