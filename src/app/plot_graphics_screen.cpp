/*
 * Lets the hard copy read the plot's screen through a thin adapter. It holds only a reference to
 * the graphics library and lives for one FinishOutput call.
 */
#include "app/plot_graphics_screen.h"

#include "hardcopy/output_finishing.h"

namespace app {

hardcopy::Viewport PlotGraphicsScreen::GetViewport() const {
  const plot::ViewPortSettings settings = graphics_.GetViewSettings();
  return {settings.left, settings.top, settings.right, settings.bottom};
}

void FinishOutput(pc::RunTimeKeyboard& keyboard, hardcopy::PrinterChannels& channels,
                  plot::Graphics& graphics, std::uint8_t print_mode, std::int16_t printer_code) {
  PlotGraphicsScreen screen(graphics);
  hardcopy::FinishOutput(keyboard, channels, screen, print_mode, printer_code);
}

}  // namespace app
