#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "menu/menu_system.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "screen/direct_screen.h"
#include "screen/text_screen.h"

namespace menu_test {

// A started text screen on a machine fed by the headless host, and a menu unit on it.
struct MenuRig {
  MenuRig() { screen.InitScreen(); }

  // Takes heap until only `bytes` are free.
  void LeaveFree(std::size_t bytes) { machine.heap.Take(machine.heap.MaxAvail() - bytes); }

  // The screen while the program waited for its latest key.
  const pc::TextVideo& LastWait() const { return host.snapshots().back().text; }

  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  pc::NoPrinter printer;
  pc::Machine machine{host, printer, clock};
  screen::TextScreen screen{machine};
  screen::DirectScreen direct{screen};
  menu::MenuUnit unit{screen, direct};
};

struct MenuFixture : ::testing::Test, MenuRig {};

// Rows `first` to `last` from `column` on, `width` cells each, with the double-line frame
// characters as their Unicode box drawing signs so that expected windows read as drawn.
inline std::vector<std::string> Rows(const pc::TextVideo& text, int first, int last, int column = 1,
                                     int width = 80) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) {
    std::string line;
    for (int c = column; c < column + width; ++c) {
      switch (text.at(row - 1, c - 1).character) {
        case 0xC9:
          line += "╔";
          break;
        case 0xBB:
          line += "╗";
          break;
        case 0xC8:
          line += "╚";
          break;
        case 0xBC:
          line += "╝";
          break;
        case 0xCD:
          line += "═";
          break;
        case 0xBA:
          line += "║";
          break;
        default: {
          const std::uint8_t character = text.at(row - 1, c - 1).character;
          line.push_back(character < 0x80 ? static_cast<char>(character) : '?');
        }
      }
    }
    rows.push_back(line);
  }
  return rows;
}

// The attributes of the same cells, one letter a cell: '.' 07h (the cleared screen), 'y' 0Eh
// (frame and help line, yellow on black), 't' 2Eh (title), 'c' 03h (items, cyan), 's' 1Eh
// (selected item), 'h' 0Bh (hot letter), '?' anything else.
inline std::vector<std::string> Colours(const pc::TextVideo& text, int first, int last,
                                        int column = 1, int width = 80) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) {
    std::string line;
    for (int c = column; c < column + width; ++c) {
      switch (text.at(row - 1, c - 1).attribute) {
        case 0x07:
          line += '.';
          break;
        case 0x0E:
          line += 'y';
          break;
        case 0x2E:
          line += 't';
          break;
        case 0x03:
          line += 'c';
          break;
        case 0x1E:
          line += 's';
          break;
        case 0x0B:
          line += 'h';
          break;
        default:
          line += '?';
      }
    }
    rows.push_back(line);
  }
  return rows;
}

// Fills every cell with a character and attribute that depend on its place, so that a cell
// put back wrong shows.
inline void FillScreen(pc::TextVideo& text) {
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      text.at(row, column) = {static_cast<std::uint8_t>('A' + (row + column) % 26),
                              static_cast<std::uint8_t>(0x10 + (row * 7 + column) % 0x60)};
    }
  }
}

}  // namespace menu_test
