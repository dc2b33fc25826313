#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/machine.h"
#include "pc/runtime_keyboard.h"
#include "plot/graphics.h"

namespace plot {

// What graphics start-up found and the plot reads: the detected adapter and mode, the plot
// area for that mode, the drawing colour and the screen's largest coordinates.
struct GraphicsState {
  std::int16_t adapter_code = 0;
  std::int16_t mode_code = 0;
  std::int16_t plot_width = 180;   // W
  std::int16_t plot_height = 144;  // H
  std::int16_t max_colour = 0;
  std::int16_t max_x = 0;
  std::int16_t max_y = 0;
  // Handed to the library as the background colour; nothing in the program changes it.
  std::int16_t background_colour = 0;
};

// The services start-up works with: the library, and the standard output and key reader its
// failure reports use.
struct GraphicsServices {
  pc::Machine& machine;
  pc::RunTimeKeyboard& keyboard;
  Graphics& graphics;
};

// A driver or font linked into the program, with the name its registration failure gives.
struct LinkedResource {
  enum class Kind { kDriver, kFont };
  std::string_view name;
  Kind kind;
  LinkedImage image;
};

// CGA, EGA/VGA, Herc and AT&T drivers, then the Triplex font, in registration order.
extern const std::array<LinkedResource, 5> kLinkedResources;

// Registers every linked resource. A failure is written on the standard output as the
// resource's name, ": " and the library's message, and ends the run with status 1.
void RegisterLinkedGraphics(const GraphicsServices& services,
                            std::span<const LinkedResource> resources = kLinkedResources);

// Detects the display, chooses the plot area, enters graphics mode and sets the drawing
// defaults. Returns only on success; a failure is reported and ends the run with status 1.
void StartGraphics(const GraphicsServices& services, GraphicsState& state);

// Sets W and H from the adapter and mode codes; 180 x 144 for a pair not in the table.
void ChoosePlotArea(GraphicsState& state);

// Returns at once for 0. Otherwise writes the mode and adapter codes and the library's
// message on the standard output, waits for a key and ends the run with status 1.
void ReportGraphicsError(const GraphicsServices& services, const GraphicsState& state, int code);

}  // namespace plot
