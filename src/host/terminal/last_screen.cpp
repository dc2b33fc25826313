/*
 * Turns the emulated text screen into lines of terminal text, coloured with SGR sequences or
 * plain. Both forms trim blanks from the right and bottom, keep blank rows in between, and send
 * each character through GlyphText(). They differ in what counts as blank: the coloured form keeps
 * a space on a coloured background, while the plain form looks at the glyph alone.
 */
#include "host/terminal/last_screen.h"

#include <vector>

#include "pc/cp437.h"
#include "pc/text_attribute.h"
#include "pc/utf8.h"

namespace host {
namespace {

bool IsBlankGlyph(std::uint8_t code) { return code == ' ' || code == 0 || code == 0xFF; }

// A cell that shows nothing: a blank glyph on a black background.
bool IsBlank(const pc::Cell& cell) {
  return IsBlankGlyph(cell.character) && pc::attribute::BackgroundOf(cell.attribute) == 0;
}

// Begins with 0, so nothing carries over from the attribute before. In monochrome a background
// other than black becomes reverse video: attribute 70h gives ESC[0;7m.
std::string Sgr(std::uint8_t attribute, const picture::ColourPlan& plan) {
  std::string sgr = "\x1b[0";
  const int foreground = pc::attribute::ForegroundOf(attribute);
  const int background = pc::attribute::BackgroundOf(attribute);
  if (plan.method == picture::ColourMethod::kMonochrome) {
    if (background != 0) sgr += ";7";
    if (pc::attribute::IsBright(attribute)) sgr += ";1";
  } else {
    if (plan.colours[static_cast<std::size_t>(foreground)].bold) sgr += ";1";
    sgr += ";" + picture::SgrColour(plan, foreground, false);
    sgr += ";" + picture::SgrColour(plan, background, true);
  }
  if (pc::attribute::Blinks(attribute)) sgr += ";5";
  return sgr + "m";
}

}  // namespace

std::string GlyphText(std::uint8_t code, Charset charset) {
  // The PC shows 00h and FFh blank; a plain space needs no font support.
  if (code == 0 || code == 0xFF) return " ";
  if (charset == Charset::kAscii) return std::string(1, pc::Cp437ToAscii(code));
  std::string out;
  pc::AppendUtf8(out, pc::Cp437ToUnicode(code));
  return out;
}

std::string LastScreenText(const pc::TextVideo& text, const picture::ColourPlan& plan,
                           Charset charset) {
  // Stays -1 when every cell is blank; the row loop then never runs and the result is empty.
  int last_row = -1;
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      if (!IsBlank(text.at(row, column))) last_row = row;
    }
  }
  std::string out;
  for (int row = 0; row <= last_row; ++row) {
    int end = pc::TextVideo::kColumns;
    while (end > 0 && IsBlank(text.at(row, end - 1))) --end;
    // No attribute equals -1, so a row's first cell sends its colours, which the reset ending the
    // row before made necessary. Later cells send them only on a change.
    int current = -1;
    for (int column = 0; column < end; ++column) {
      const pc::Cell& cell = text.at(row, column);
      if (cell.attribute != current) {
        current = cell.attribute;
        out += Sgr(cell.attribute, plan);
      }
      out += GlyphText(cell.character, charset);
    }
    if (current >= 0) out += "\x1b[0m";
    // CR as well: a terminal that was in raw mode before the run is in raw mode again now.
    out += "\r\n";
  }
  return out;
}

std::string LastScreenPlainText(const pc::TextVideo& text, Charset charset) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    int end = pc::TextVideo::kColumns;
    while (end > 0 && IsBlankGlyph(text.at(row, end - 1).character)) --end;
    std::string line;
    for (int column = 0; column < end; ++column) {
      line += GlyphText(text.at(row, column).character, charset);
    }
    // A blank row is kept as an empty string, since only the rows after it tell whether it is
    // trailing.
    rows.push_back(std::move(line));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

}  // namespace host
