// The terminal host on a pseudo-terminal, what it sends played by a terminal model: the PC's
// screen where it belongs at every size, and the margin round it blank in the terminal's own
// colours, never in the screen's.

#include "host/terminal/terminal_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>

#include "host/headless/headless_host.h"
#include "host/terminal/terminal_layout.h"
#include "host_terminal/pseudo_terminal_support.h"
#include "host_terminal/terminal_model_support.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"

namespace host {
namespace {

using host_test::PseudoTerminal;
using host_test::TerminalModel;

// A PC screen of several colours, each row's text naming it.
void PaintScreen(pc::TextVideo& text) {
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    // White on blue, yellow on red, grey on black, in bands.
    const std::uint8_t attribute = row < 3 ? 0x1F : row >= 10 && row < 13 ? 0x4E : 0x07;
    // The first row is full, to its last column.
    std::string words = "Row " + std::to_string(row) + " of the screen";
    while (row == 0 && words.size() < pc::TextVideo::kColumns) words += " and more";
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      const char c = column >= 2 && column - 2 < static_cast<int>(words.size())
                         ? words[static_cast<std::size_t>(column - 2)]
                         : ' ';
      text.at(row, column) = {static_cast<std::uint8_t>(c), attribute};
    }
  }
  text.SetCursor(5, 33);
}

// Every cell of the screen where the layout puts it, the cursor in it, and each margin cell
// blank and in a background none of the screen's rows has.
void ExpectScreenAndBlankMargin(const TerminalModel& model, const pc::TextVideo& text,
                                const std::string& when) {
  SCOPED_TRACE(when);
  const ScreenLayout layout = LayOutScreen(model.columns(), model.rows());
  ASSERT_TRUE(layout.fits);
  std::set<std::string> screen_backgrounds;
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    std::string expected;
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      expected += static_cast<char>(text.at(row, column).character);
    }
    EXPECT_EQ(model.Text(layout.top_row + row, layout.left_column, pc::TextVideo::kColumns),
              expected)
        << "row " << row;
    screen_backgrounds.insert(model.at(layout.top_row + row, layout.left_column).background);
  }
  EXPECT_EQ(model.cursor_row(), layout.top_row + text.cursor_row());
  EXPECT_EQ(model.cursor_column(), layout.left_column + text.cursor_column());
  int stained = 0;
  for (int row = 0; row < model.rows(); ++row) {
    for (int column = 0; column < model.columns(); ++column) {
      const bool on_screen = row >= layout.top_row && row < layout.top_row + pc::TextVideo::kRows &&
                             column >= layout.left_column &&
                             column < layout.left_column + pc::TextVideo::kColumns;
      if (on_screen) continue;
      const TerminalModel::Cell& cell = model.at(row, column);
      if (cell.character != U' ' || screen_backgrounds.count(cell.background) != 0 ||
          cell.background == "junk") {
        ++stained;
      }
    }
  }
  EXPECT_EQ(stained, 0) << "margin cells not blank in the terminal's colours";
}

struct Size {
  int columns;
  int rows;
};

// A run of the host on a terminal of `type` and `size`: drawn, changed, resized.
void DrawChangeAndResize(const char* type, Size size) {
  const std::string name =
      std::string(type) + " at " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
  PseudoTerminal pty(size.columns, size.rows);
  TerminalOptions options;
  options.input_fd = options.output_fd = pty.terminal();
  options.terminal_type = type;
  options.graphics = picture::GraphicsProtocol::kSymbols;
  std::string error;
  const std::unique_ptr<TerminalHost> host = TerminalHost::Open(options, error);
  ASSERT_NE(host, nullptr) << error;
  pc::VirtualClock clock;
  HeadlessHost headless(clock);
  pc::NoPrinter printer;
  pc::Machine machine(headless, printer, clock);
  PaintScreen(machine.text);

  TerminalModel model(size.columns, size.rows);
  model.Fill(U'X', "junk");  // what the terminal showed before
  host->Refresh(machine);
  model.Feed(pty.Read());
  ExpectScreenAndBlankMargin(model, machine.text, name + ", first drawn");

  // Texts changed in each band, a row blanked, a row's text moved right by a character, the
  // cursor moved.
  for (const int row : {0, 11, 20}) machine.text.at(row, 2).character = 'T';
  for (int column = pc::TextVideo::kColumns - 1; column > 5; --column) {
    machine.text.at(1, column) = machine.text.at(1, column - 1);
  }
  for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
    machine.text.at(12, column) = {' ', 0x4E};
    machine.text.at(2, column).character = column % 7 == 0 ? '#' : ' ';
  }
  machine.text.SetCursor(24, 0);
  host->Refresh(machine);
  model.Feed(pty.Read());
  ExpectScreenAndBlankMargin(model, machine.text, name + ", changed");

  // Resized: whatever the terminal keeps of before, the screen is drawn again centred.
  const Size next{size.columns - 2, size.rows - 1};
  pty.Resize(next.columns, next.rows);
  raise(SIGWINCH);
  TerminalModel resized(next.columns, next.rows);
  resized.Fill(U'X', "junk");
  host->Refresh(machine);
  resized.Feed(pty.Read());
  ExpectScreenAndBlankMargin(resized, machine.text, name + ", made a little smaller");
}

TEST(TerminalHostTest, TheScreenLandsCentredAndTheMarginStaysBlank) {
  // xterm's entry erases in the colour it is in; tmux's has no such erase, and writes blanks.
  for (const char* type : {"xterm-256color", "tmux-256color"}) {
    for (const Size size : {Size{82, 27}, Size{120, 30}, Size{200, 60}, Size{400, 120}}) {
      DrawChangeAndResize(type, size);
    }
  }
}

}  // namespace
}  // namespace host
