#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plot {

using Palette = std::array<std::uint32_t, 16>;

// One graphics mode of a display driver: its screen size in pixels, its largest colour
// number and the colours the mode starts with.
struct DisplayMode {
  int adapter_code;
  int mode_code;
  std::string_view name;
  int width;
  int height;
  int max_colour;
  const Palette* palette;
};

// The mode a linked driver sets up for (adapter, mode); nullptr when there is no such mode,
// as for the adapters whose drivers are not linked into the program.
// Adapters with a single mode accept any mode code for it.
const DisplayMode* FindDisplayMode(int adapter_code, int mode_code);

// The sixteen colours of the PC's colour adapters, by colour number.
const Palette& StandardColours();

// The driver file that serves an adapter ("CGA.BGI", "EGAVGA.BGI", ...); empty for a code
// that names no adapter.
std::string_view DriverFileFor(int adapter_code);

}  // namespace plot
