#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/graphics_hints.h"

namespace picture {

// A character that a picture's cell shows in place of its block symbol.
struct OverlayCell {
  char32_t glyph = 0;       // 0: the cell keeps its block
  char ascii = 0;           // the glyph for a terminal without Unicode
  std::uint8_t colour = 0;  // colour number of the framebuffer
  friend bool operator==(const OverlayCell&, const OverlayCell&) = default;
};

// The picture the hints are laid into: the framebuffer's size in pixels and the cells the
// picture takes on the terminal.
struct OverlayGeometry {
  int width_px = 0;
  int height_px = 0;
  int columns = 0;
  int rows = 0;
};

// Lays the framebuffer's texts and marks into the picture's cells, row by row: the cells that
// show a character instead of a block. `line_cells` (columns * rows, or empty) marks the
// cells that still show lines once the hinted ink is taken out; texts keep off them where
// they can.
//
// A text takes one cell per character, in a row (or, drawn down, a column) of its own, at the
// row its ink's middle falls in. It keeps its anchor: one written with leading blanks (a
// number right-aligned in its field) ends where its last character stands, one with trailing
// blanks starts where its first does, any other keeps its middle; the blanks themselves are
// not written. A text that would leave the picture moves in; one longer than the picture
// loses the characters beyond its edges.
//
// Rows of text are laid out first, from the top, then columns of text (so a vertical label
// gives way to tick numbers where the picture has no room for both). A text that would cover
// one laid out before moves to the
// nearest place where it covers none, at most two cells along its line or to the next line
// on either side (the side its ink lies nearer first), and a row of text keeps below any
// that lies above it; it also moves up to two cells along, or to the nearer next line, to
// keep off lines and marks. Where it finds no free place it is written where it stands, and
// a cell that two hints claim shows the one drawn later.
//
// A mark is one character in the cell of its centre: + for a plus, x for a cross, a diamond
// (o in ASCII) for a diamond, * for a star, Y for a fork.
std::vector<OverlayCell> LayOutHints(const pc::GraphicsHints& hints,
                                     const OverlayGeometry& geometry,
                                     std::span<const std::uint8_t> line_cells = {});

// The character a mark of `shape` is shown as, and its ASCII stand-in.
char32_t MarkGlyph(pc::MarkShape shape);
char MarkAscii(pc::MarkShape shape);

}  // namespace picture
