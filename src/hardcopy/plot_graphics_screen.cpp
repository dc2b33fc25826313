/*
 * Adapts plot::Graphics to the screen interface the printing code reads; the FinishOutput overload
 * wraps the graphics in such an adapter, which lives only for that one call.
 */
#include "hardcopy/plot_graphics_screen.h"

#include "hardcopy/output_finishing.h"

namespace hardcopy {

Viewport PlotGraphicsScreen::GetViewport() const {
  const plot::ViewPortSettings settings = graphics_.GetViewSettings();
  return {settings.left, settings.top, settings.right, settings.bottom};
}

void FinishOutput(pc::RunTimeKeyboard& keyboard, PrinterChannels& channels,
                  plot::Graphics& graphics, std::uint8_t print_mode, std::int16_t printer_code) {
  PlotGraphicsScreen screen(graphics);
  FinishOutput(keyboard, channels, screen, print_mode, printer_code);
}

}  // namespace hardcopy
