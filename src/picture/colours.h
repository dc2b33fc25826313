#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace picture {

// The 16 colours of the CGA text attribute, 0xRRGGBB. Colour 6 is brown, not dark yellow:
// the monitor halves the green of that one colour.
constexpr std::array<std::uint32_t, 16> kCgaColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// What the terminal can do with colour, from its terminfo entry.
struct TerminalColourAbility {
  int colours = 0;            // the number of colours (COLORS); 0 for none
  bool direct = false;        // colour numbers are 0xRRGGBB values (the RGB capability)
  bool can_redefine = false;  // palette slots can be set to any colour (can_change_color)
};

// How the 16 CGA colours are shown on one terminal.
enum class ColourMethod {
  kDirect,      // exact: the colour numbers are RGB values
  kRedefined,   // exact: palette slots set to the CGA colours
  kNearest256,  // the nearest of the 256-colour cube and grey ramp
  kAnsi16,      // the corresponding ANSI colour, bright ones included
  kAnsi8,       // the corresponding ANSI colour; bright foregrounds by the bold attribute
  kMonochrome,  // no colour: reverse video for a lit background, bold for a bright foreground
};

// One CGA colour on the terminal: the colour number to use and, with kAnsi8, whether the
// foreground needs bold to be bright.
struct TerminalColour {
  int number = 0;
  bool bold = false;
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

struct ColourPlan {
  ColourMethod method = ColourMethod::kMonochrome;
  std::array<TerminalColour, 16> colours{};
};

// Picks the most faithful way to show the CGA colours. Redefined slots are the ones nearest
// to each colour already, so a terminal that ignores the redefinition still comes close.
ColourPlan PlanColours(const TerminalColourAbility& ability);

// The SGR parameters that select a CGA colour as foreground or background, for text written
// outside the terminal library (the last screen left on the terminal at the end).
// Empty for a monochrome terminal.
std::string SgrColour(const ColourPlan& plan, int cga_colour, bool background);
// The same for text written while the terminal library holds the screen (the symbols of a
// graphics picture): redefined palette slots are in force then and give the exact colour.
std::string SgrColourInSession(const ColourPlan& plan, int cga_colour, bool background);

}  // namespace picture
