#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host_settings.h"
#include "picture/picture_geometry.h"

namespace host {

// The queries sent at start-up, in one write: the kitty graphics query (a=q with a 1 x 1
// image, answered "OK" by kitty only), XTSMGRAPHICS for the largest sixel image, the cell
// size (CSI 16 t) and the text area (CSI 14 t) in pixels, XTVERSION, and Primary Device
// Attributes last. Every terminal answers DA1, and answers in order, so its reply marks the
// end of all the others.
std::string_view CapabilityQueries();

// What the terminal said of itself; zeros for what it did not say.
struct TerminalAnswers {
  bool device_attributes = false;  // DA1 came: the terminal answers queries
  bool sixel = false;              // DA1 lists attribute 4
  bool kitty_graphics = false;     // the kitty query was answered OK
  std::string version;             // XTVERSION's text, e.g. "XTerm(379)"
  int max_sixel_width_px = 0;      // XTSMGRAPHICS, only where it succeeded (status 0)
  int max_sixel_height_px = 0;
  int cell_width_px = 0;  // CSI 16 t
  int cell_height_px = 0;
  int text_width_px = 0;  // CSI 14 t
  int text_height_px = 0;
};

// Files one reply of the terminal (a whole string or report as the key decoder takes it
// out) into `answers`; replies to other questions are left alone.
void ReadCapabilityReply(std::string_view reply, TerminalAnswers& answers);

// The cell size the answers give: CSI 16 t, or the text area of CSI 14 t over the terminal's
// cells; zeros where they give none, or one no terminal has (SaneCell).
picture::CellSize AnsweredCell(const TerminalAnswers& answers, int columns, int rows);

// Whether the program runs inside tmux or GNU screen (TMUX, STY, or their TERM): they answer
// the queries themselves and pass no image on to the terminal around them.
bool InsideMultiplexer(const EnvironmentReader& environment);

// The protocol for this terminal, from the rows of picture/picture_protocols.h: the row of
// the lowest preference among those the terminal draws. Answers decide when the terminal
// gave them (kitty's query answered, XTVERSION naming a terminal that shows iTerm2 images,
// DA1 listing sixels), and the environment only for a protocol without a query of its own.
// Without answers (`answers` nullptr or without DA1) the environment decides from TERM,
// TERM_PROGRAM and the terminals' own variables. Inside a multiplexer: symbols.
picture::GraphicsProtocol ChooseProtocol(const TerminalAnswers* answers,
                                         const EnvironmentReader& environment);

// Sets in `geometry` the limit the terminal reported on the images of `protocol`, if its row
// takes one (the sixel geometry of XTSMGRAPHICS).
void LimitImages(picture::GraphicsProtocol protocol, const TerminalAnswers& answers,
                 picture::TerminalGeometry& geometry);

}  // namespace host
