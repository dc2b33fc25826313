#include "screen/console_device.h"

#include <algorithm>

#include "pc/keyboard_buffer.h"
#include "pc/text_video.h"
#include "screen/text_screen.h"

namespace screen {

namespace {

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;

// Line editor keys.
constexpr std::uint8_t kCtrlA = 0x01;
constexpr std::uint8_t kCtrlD = 0x04;
constexpr std::uint8_t kCtrlF = 0x06;
constexpr std::uint8_t kCtrlS = 0x13;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kDelete = 0x7F;

bool IsPrintable(std::uint8_t character) { return character >= 0x20 && character != kDelete; }

bool InTextBuffer(int row, int column) {
  return row >= 0 && row < pc::TextVideo::kRows && column >= 0 && column < pc::TextVideo::kColumns;
}

}  // namespace

void ConsoleDevice::Write(std::string_view text) {
  for (const char c : text) {
    output_.push_back(c);
    if (output_.size() >= kBufferSize) Flush();
  }
}

void ConsoleDevice::Flush() {
  const std::string pending = std::move(output_);
  output_.clear();
  WriteOut(pending);
  screen_.BreakCheck();
}

void ConsoleDevice::WriteOut(std::string_view text) {
  for (const char c : text) WriteCharacter(static_cast<std::uint8_t>(c));
}

void ConsoleDevice::LineFeed(int& row) {
  const TextWindow& window = screen_.state().window;
  if (row < window.bottom) {
    ++row;
    return;
  }
  row = window.bottom;
  // The entry being edited moves up with the rest of the window.
  if (editing_) entry_rows_ = {entry_rows_.first - 1, entry_rows_.last - 1};
  screen_.machine().text.ScrollUp({window.top, window.left, window.bottom, window.right}, 1,
                                  screen_.state().text_attribute);
}

void ConsoleDevice::WriteCharacter(std::uint8_t character) {
  pc::TextVideo& text = screen_.machine().text;
  const ScreenState& state = screen_.state();
  int row = text.cursor_row();
  int column = text.cursor_column();
  switch (character) {
    case kCarriageReturn:
      column = state.window.left;
      break;
    case kLineFeed:
      LineFeed(row);
      break;
    case kBackspace:
      if (column > state.window.left) --column;
      break;
    case kBell:
      // BIOS teletype output of BEL only sounds the speaker.
      text.RingBell();
      break;
    default:
      // A cursor moved off the screen with the absolute move writes nothing there, but
      // still advances and wraps back into the window.
      if (InTextBuffer(row, column)) text.at(row, column) = {character, state.text_attribute};
      ++column;
      if (column > state.window.right) {
        column = state.window.left;
        LineFeed(row);
      }
      break;
  }
  text.SetCursor(row, column);
}

void ConsoleDevice::RubOut(std::size_t& length) {
  --length;
  pc::TextVideo& text = screen_.machine().text;
  const ScreenState& state = screen_.state();
  const int row = text.cursor_row();
  // At the start of a row the entry went on to, the character rubbed out is the last one of
  // the row above; a backspace of the BIOS would stay where it is.
  if (text.cursor_column() == state.window.left && row > entry_rows_.first && row > 0) {
    if (InTextBuffer(row - 1, state.window.right)) {
      text.at(row - 1, state.window.right) = {' ', state.text_attribute};
    }
    text.SetCursor(row - 1, state.window.right);
    return;
  }
  WriteOut("\b \b");
}

std::string ConsoleDevice::ReadLine(std::size_t max_length) {
  // Output still buffered appears before the echo of the input.
  WriteOut(output_);
  output_.clear();

  ScreenState& state = screen_.state();
  pc::TextVideo& text = screen_.machine().text;
  entry_rows_ = {text.cursor_row(), text.cursor_row()};
  editing_ = true;
  std::size_t length = 0;
  bool done = false;
  while (!done) {
    entry_rows_.last = std::max(entry_rows_.last, text.cursor_row());
    const std::size_t limit = std::min<std::size_t>(state.maximum_input_length, kBufferSize - 2);
    // Discarding the pending scan code makes an extended key read as a lone 0, ignored below.
    state.pending_scan_code = 0;
    const std::uint8_t key = screen_.GetKey();
    const auto echo_template = [&] {
      if (length >= template_length_ || length >= limit || !IsPrintable(line_[length])) {
        return false;
      }
      WriteCharacter(line_[length++]);
      return true;
    };
    switch (key) {
      case pc::character::kBackspace:
      case kCtrlS:
        if (length > 0) RubOut(length);
        break;
      case pc::character::kEscape:
      case kDelete:
      case kCtrlA:
        while (length > 0) RubOut(length);
        break;
      case kCtrlD:
        echo_template();
        break;
      case kCtrlF:
        while (echo_template()) {
        }
        break;
      case kCtrlZ:
        if (state.check_end_of_file) {
          line_[length] = kCtrlZ;
          done = true;
        }
        break;
      case pc::character::kEnter:
        editing_ = false;
        WriteOut("\r\n");
        line_[length] = kCarriageReturn;
        line_[length + 1] = kLineFeed;
        done = true;
        break;
      default:
        if (IsPrintable(key) && length < limit) {
          line_[length++] = key;
          template_length_ = std::max(template_length_, length);
          WriteCharacter(key);
        }
        break;
    }
  }
  editing_ = false;
  template_length_ = length;
  state.maximum_input_length = kMaximumInputLength;
  return std::string(line_.begin(),
                     line_.begin() + static_cast<std::ptrdiff_t>(std::min(length, max_length)));
}

}  // namespace screen
