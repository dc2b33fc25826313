/*
 * Describes the place of a key wait by trying clues from the most telling to the least: the
 * graphics screen, the text before a visible cursor, a lit title bar, the first line with text,
 * and at last a fixed phrase, so the answer is never empty. Screen text stays in code page 437
 * until it is quoted.
 */
#include "host/headless/key_wait_place.h"

#include "host/headless/headless_host.h"
#include "pc/cp437.h"

namespace host {
namespace {

// The three background colour bits of a text attribute: 0x1F gives 0x10 and counts as lit, 0x07
// gives 0 and does not.
constexpr std::uint8_t kBackgroundMask = 0x70;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string Quoted(const std::string& pc_text) {
  return "'" + pc::Cp437ToUtf8(Trimmed(pc_text)) + "'";
}

// The first run of cells on a lit background, from the top: a pop-up menu's title bar.
std::string MenuTitle(const pc::TextVideo& text) {
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    std::string item;
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      const pc::Cell& cell = text.at(row, column);
      const bool lit = (cell.attribute & kBackgroundMask) != 0;
      if (lit) item.push_back(static_cast<char>(cell.character));
      if (!lit && !item.empty()) break;
    }
    // A run of lit blanks is no title, so the search goes on with the next row.
    if (!Trimmed(item).empty()) return item;
  }
  return {};
}

}  // namespace

std::string KeyWaitPlace(const pc::Machine& machine) {
  if (machine.framebuffer.active) return "the graphics screen";
  const pc::TextVideo& text = machine.text;
  const int row = text.cursor_row();
  const int column = text.cursor_column();
  // The column may equal kColumns because it serves as a count of the cells left of the cursor,
  // not as an index.
  const bool on_screen =
      row >= 0 && row < pc::TextVideo::kRows && column >= 0 && column <= pc::TextVideo::kColumns;
  if (on_screen && text.cursor_shape().visible()) {
    std::string before = TextAt(text, row + 1, 1, column);
    // What was typed after the prompt's colon is not part of its name.
    if (const auto colon = before.find(':'); colon != std::string::npos) before.resize(colon + 1);
    if (!Trimmed(before).empty()) return "the prompt " + Quoted(before);
  }
  if (const std::string title = MenuTitle(text); !title.empty()) {
    return "the menu " + Quoted(title);
  }
  for (const std::string& line : ScreenRows(text)) {
    if (!Trimmed(line).empty()) return "the screen " + Quoted(line);
  }
  return "a blank screen";
}

}  // namespace host
