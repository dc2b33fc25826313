#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph the PC's character generator shows for a code page 437 code, as a Unicode code
// point. Codes 01h-1Fh and 7Fh are pictures on a PC (a smiley, arrows, a house), not control
// characters, so the table is our own rather than the system's converter. All 256 code points
// are distinct; 00h and FFh, which a PC shows blank, are a figure space and a no-break space.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a typed character; nullopt when the PC has no such character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point);

// The closest plain ASCII character, for terminals whose locale cannot show the glyph:
// box drawing becomes + - | =, blocks and shades #, accented letters their base letter.
char Cp437ToAscii(std::uint8_t code);

// Text in code page 437 as UTF-8: printable ASCII as it is, every other code as its glyph.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace pc
