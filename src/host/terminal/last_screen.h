#pragma once

#include <string>

#include "pc/text_video.h"
#include "picture/colours.h"

namespace host {

enum class Charset { kUtf8, kAscii };

// The text screen as lines for the terminal's normal screen once the program has given the
// terminal back: the rows down to the last one that is not blank, each with its colours as
// SGR sequences, trailing blanks dropped, and the colours reset at the end of every line.
std::string LastScreenText(const pc::TextVideo& text, const picture::ColourPlan& plan,
                           Charset charset);

// The same as plain text for a file or a pipe: no colours, every row's trailing blanks cut,
// rows down to the last one with a glyph, each ending in LF.
std::string LastScreenPlainText(const pc::TextVideo& text, Charset charset);

// The text of one cell's glyph in the charset, as UTF-8.
std::string GlyphText(std::uint8_t code, Charset charset);

}  // namespace host
