#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "screen/text_screen.h"

namespace screen_test {

// A started text screen on a machine fed by the headless host.
struct ScreenRig {
  ScreenRig() { screen.InitScreen(); }

  // The first `count` rows of the screen, `width` columns each.
  std::vector<std::string> Rows(int count, int width = 80) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row)
      rows.push_back(host::TextAt(machine.text, row, 1, width));
    return rows;
  }
  std::pair<int, int> Cursor() const {
    return {machine.text.cursor_row(), machine.text.cursor_column()};
  }

  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  pc::NoPrinter printer;
  pc::Machine machine{host, printer, clock};
  screen::TextScreen screen{machine};
};

struct ScreenFixture : ::testing::Test, ScreenRig {};

}  // namespace screen_test
