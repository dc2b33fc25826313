/*
 * Answers three questions from constant tables: which mode an adapter and mode code select, which
 * driver file serves an adapter, and what the sixteen standard colours are. Graphics::InitGraph
 * asks for the driver file first and looks up the mode only once that file is registered, then
 * copies the mode's size, palette and largest colour number. The tables live as long as the
 * program, so callers may keep the pointers and references they get.
 */
#include "plot/display_modes.h"

#include "plot/graphics.h"

namespace plot {
namespace {

// The 16 colours of the EGA and VGA default palette, as 0xRRGGBB.
constexpr Palette kEgaPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The four fixed palettes of the CGA's 320 x 200 modes: background black and three colours.
constexpr Palette kCgaPalette0 = {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55};
constexpr Palette kCgaPalette1 = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr Palette kCgaPalette2 = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};
constexpr Palette kCgaPalette3 = {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA};
// Two-colour modes: black and white light.
constexpr Palette kMonoPalette = {0x000000, 0xFFFFFF};

using namespace adapter;

// The largest colour number is the last one the row's palette lists: 3 for four colours, 1 for
// two. Palette entries past it are zero.
constexpr DisplayMode kModes[] = {
    {kCga, 0, "CGAC0", 320, 200, 3, &kCgaPalette0},
    {kCga, 1, "CGAC1", 320, 200, 3, &kCgaPalette1},
    {kCga, 2, "CGAC2", 320, 200, 3, &kCgaPalette2},
    {kCga, 3, "CGAC3", 320, 200, 3, &kCgaPalette3},
    {kCga, 4, "CGAHi", 640, 200, 1, &kMonoPalette},
    {kMcga, 0, "MCGAC0", 320, 200, 3, &kCgaPalette0},
    {kMcga, 1, "MCGAC1", 320, 200, 3, &kCgaPalette1},
    {kMcga, 2, "MCGAC2", 320, 200, 3, &kCgaPalette2},
    {kMcga, 3, "MCGAC3", 320, 200, 3, &kCgaPalette3},
    {kMcga, 4, "MCGAMed", 640, 200, 1, &kMonoPalette},
    {kMcga, 5, "MCGAHi", 640, 480, 1, &kMonoPalette},
    {kEga, 0, "EGALo", 640, 200, 15, &kEgaPalette},
    {kEga, 1, "EGAHi", 640, 350, 15, &kEgaPalette},
    {kEga64, 0, "EGA64Lo", 640, 200, 15, &kEgaPalette},
    {kEga64, 1, "EGA64Hi", 640, 350, 3, &kCgaPalette1},
    {kEgaMono, 3, "EGAMonoHi", 640, 350, 1, &kMonoPalette},
    {kHercMono, 0, "HercMonoHi", 720, 348, 1, &kMonoPalette},
    {kAtt400, 0, "ATT400C0", 320, 200, 3, &kCgaPalette0},
    {kAtt400, 1, "ATT400C1", 320, 200, 3, &kCgaPalette1},
    {kAtt400, 2, "ATT400C2", 320, 200, 3, &kCgaPalette2},
    {kAtt400, 3, "ATT400C3", 320, 200, 3, &kCgaPalette3},
    {kAtt400, 4, "ATT400Med", 640, 200, 1, &kMonoPalette},
    {kAtt400, 5, "ATT400Hi", 640, 400, 1, &kMonoPalette},
    {kVga, 0, "VGALo", 640, 200, 15, &kEgaPalette},
    {kVga, 1, "VGAMed", 640, 350, 15, &kEgaPalette},
    {kVga, 2, "VGAHi", 640, 480, 15, &kEgaPalette},
};

bool HasSingleMode(int adapter_code) {
  return adapter_code == kEgaMono || adapter_code == kHercMono;
}

}  // namespace

const DisplayMode* FindDisplayMode(int adapter_code, int mode_code) {
  for (const DisplayMode& mode : kModes) {
    if (mode.adapter_code != adapter_code) continue;
    // For a single-mode adapter the first row wins whatever the mode code: kEgaMono with mode 0
    // still gives EGAMonoHi, listed under 3. kVga with mode 3 matches no row and ends in nullptr.
    if (mode.mode_code == mode_code || HasSingleMode(adapter_code)) return &mode;
  }
  return nullptr;
}

const Palette& StandardColours() { return kEgaPalette; }

std::string_view DriverFileFor(int adapter_code) {
  switch (adapter_code) {
    case kCga:
    case kMcga:
      return "CGA.BGI";
    case kEga:
    case kEga64:
    case kEgaMono:
    case kVga:
      return "EGAVGA.BGI";
    case kHercMono:
      return "HERC.BGI";
    case kAtt400:
      return "ATT.BGI";
    // This adapter and the next have a driver file but no row in kModes, so FindDisplayMode gives
    // nullptr for them.
    case kIbm8514:
      return "IBM8514.BGI";
    case kPc3270:
      return "PC3270.BGI";
    default:
      // DetectGraph and InitGraph take the empty name as the sign of an unknown adapter.
      return {};
  }
}

}  // namespace plot
