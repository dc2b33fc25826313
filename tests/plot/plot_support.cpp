/*
 * Builds the emulated machine for the plot tests and turns its framebuffer back into forms a test
 * can compare: a set of points, rows of '#' and '.', or text. The readers only look at pixels, so
 * they work whichever code drew them.
 */
#include "plot_support.h"

#include <gtest/gtest.h>

#include "pc/bitmap_font.h"
#include "pc/program_end.h"

namespace plot_test {

// The body runs after every member is built, so the console, keyboard and graphics, declared after
// the machine, already exist when they are bound or passed on through services().
PlotMachine::PlotMachine(pc::DisplayHardware display) : machine(host, printer, clock, display) {
  machine.BindConsole(&console);
  plot::RegisterLinkedGraphics(services());
}

void PlotMachine::StartGraphics() {
  try {
    plot::StartGraphics(services(), state);
  } catch (const pc::ProgramEnd& end) {
    // A non-fatal failure: the test continues after it, and the console output shows what was
    // printed before the end.
    ADD_FAILURE() << "graphics start-up ended the run with status " << end.status() << ":\n"
                  << console.output;
  }
}

PointSet InkedPixels(const pc::Framebuffer& framebuffer) {
  PointSet inked;
  for (int y = 0; y < framebuffer.height; ++y) {
    for (int x = 0; x < framebuffer.width; ++x) {
      if (framebuffer.at(x, y) != 0) inked.emplace(x, y);
    }
  }
  return inked;
}

std::vector<std::string> PictureOf(const pc::Framebuffer& framebuffer, int left, int top, int width,
                                   int height) {
  std::vector<std::string> rows;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) {
      // Contains comes first, so a region reaching past the screen edge reads as '.' there.
      row.push_back(framebuffer.Contains(x, y) && framebuffer.at(x, y) != 0 ? '#' : '.');
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

PointSet PixelsOfPicture(const std::vector<std::string>& rows, int left, int top) {
  PointSet pixels;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      // With left 6 and top 7, a '#' in row 2, column 3 becomes (9, 9).
      if (rows[y][x] == '#') pixels.emplace(left + static_cast<int>(x), top + static_cast<int>(y));
    }
  }
  return pixels;
}

}  // namespace plot_test

namespace plot_test {

std::string ReadText(const pc::Framebuffer& framebuffer, int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    pc::GlyphBits cell{};
    for (int row = 0; row < pc::kGlyphSize; ++row) {
      for (int column = 0; column < pc::kGlyphSize; ++column) {
        const int px = x + 8 * i + column;
        const int py = y + row;
        if (framebuffer.Contains(px, py) && framebuffer.at(px, py) != 0) {
          // The leftmost pixel is the high bit: column 3 sets 0x10.
          cell[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> column);
        }
      }
    }
    char found = '?';
    for (int code = 0x20; code <= 0x7E; ++code) {
      // The search runs on after a match, so the highest code wins if glyphs are equal.
      if (pc::GlyphFor(static_cast<unsigned char>(code)) == cell) found = static_cast<char>(code);
    }
    text.push_back(found);
  }
  return text;
}

}  // namespace plot_test
