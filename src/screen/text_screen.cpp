#include "screen/text_screen.h"

#include <algorithm>

#include "pc/program_end.h"
#include "pc/text_video.h"
#include "screen/console_device.h"

namespace screen {

namespace {

constexpr std::uint8_t kMonochromeMode = pc::TextVideo::kMonochromeTextMode;
constexpr std::uint8_t kVgaClass = 4;
// Ctrl-Break read through the BIOS keyboard service is key word 0; it reads as Ctrl-C.
constexpr std::uint8_t kCtrlC = 0x03;
// No loop is counted: the delay sleeps on the machine's clock. The value is what a PC of the
// program's time measures, kept for whoever reads the state.
constexpr std::uint16_t kLoopsPerMillisecond = 55;

std::uint8_t ModeOf(std::uint16_t mode_word) { return static_cast<std::uint8_t>(mode_word & 0xFF); }

}  // namespace

TextScreen::TextScreen(pc::Machine& machine)
    : machine_(machine), console_(std::make_unique<ConsoleDevice>(*this)) {}

TextScreen::~TextScreen() {
  // The exit procedure: the Ctrl-Break vector goes back, and the run-time's standard files
  // must not point at a device that is gone.
  state_.break_pending = false;
  machine_.keyboard.HookCtrlBreak({});
  if (machine_.has_console() && &machine_.console() == console_.get()) {
    machine_.BindConsole(nullptr);
  }
}

void TextScreen::InitScreen() {
  state_.break_checking = true;
  state_.check_end_of_file = false;
  // The emulated machine's ROM carries neither the COMPAQ nor the Zenith signature.
  state_.compaq_or_zenith = false;
  state_.pending_scan_code = 0;
  state_.break_pending = false;
  state_.columns = pc::TextVideo::kColumns;
  RefreshVideo();
  DetectAdapter();
  // Only a CGA shows snow, and the COMPAQ and Zenith ones do not.
  state_.snow_checking = state_.adapter_class == 1 && !state_.compaq_or_zenith;
  SetFullWindow();
  ReadAttribute();
  machine_.keyboard.HookCtrlBreak([this] { state_.break_pending = state_.break_checking; });
  state_.loops_per_millisecond = kLoopsPerMillisecond;
  machine_.BindConsole(console_.get());

  // BIOS cursor type fix: the shapes some BIOSes leave for mode 7 and for a hidden cursor.
  const pc::CursorShape shape = machine_.text.cursor_shape();
  if (ModeOf(state_.mode_word) == kMonochromeMode && shape == pc::CursorShape{6, 7}) {
    machine_.text.SetCursorShape({0x0B, 0x0C});
  } else if (shape == pc::CursorShape{0x00, 0x67}) {
    machine_.text.SetCursorShape({6, 7});
  }
}

void TextScreen::RefreshVideo() {
  const std::uint8_t mode = machine_.text.mode() & 0x7F;
  state_.mode_word = static_cast<std::uint16_t>((state_.mode_word & kLinesFlag) | mode);
  state_.columns = pc::TextVideo::kColumns;
  state_.active_page = 0;
  state_.direct_writes = mode <= 3 || mode == kMonochromeMode;
  // The BIOS regen start offset is always 0 on the emulated adapter.
  state_.video_segment = mode == kMonochromeMode ? 0xB000 : 0xB800;
}

void TextScreen::DetectAdapter() {
  state_.last_row = 24;
  state_.mode_word = static_cast<std::uint16_t>(state_.mode_word & ~kLinesFlag);
  state_.adapter_class = kVgaClass;
  state_.ega_class_installed = kVgaClass;
  // The emulated adapter is a colour VGA: it answers the display combination call, and its
  // EGA information reports a colour display. In mode 7 it is not the active display, and a
  // VGA keeps its class.
  if (ModeOf(state_.mode_word) == kMonochromeMode) return;
  const int bios_last_row = pc::TextVideo::kRows - 1;
  state_.last_row = static_cast<std::uint16_t>(bios_last_row);
  if (bios_last_row == 42 || bios_last_row == 49) state_.mode_word |= kLinesFlag;
}

void TextScreen::SetFullWindow() {
  state_.window = {0, 0, static_cast<std::uint8_t>(state_.columns - 1),
                   static_cast<std::uint8_t>(state_.last_row)};
}

void TextScreen::ReadAttribute() {
  pc::TextVideo& text = machine_.text;
  std::uint8_t attribute = pc::attribute::kNormal;
  if (text.cursor_row() >= 0 && text.cursor_row() < pc::TextVideo::kRows &&
      text.cursor_column() >= 0 && text.cursor_column() < pc::TextVideo::kColumns) {
    attribute = text.at(text.cursor_row(), text.cursor_column()).attribute;
  }
  state_.text_attribute = static_cast<std::uint8_t>(attribute & ~pc::attribute::kBlinkBit);
  state_.normal_attribute = state_.text_attribute;
}

void TextScreen::ClearWindow() {
  const TextWindow& window = state_.window;
  machine_.text.ScrollUp({window.top, window.left, window.bottom, window.right}, 0,
                         state_.text_attribute);
  machine_.text.SetCursor(window.top, window.left);
}

void TextScreen::MoveCursor(int column, int row) {
  // The BIOS takes bytes, so a 0 wraps to 255 and lands outside the window too.
  const int x = static_cast<std::uint8_t>(state_.window.left + column - 1);
  const int y = static_cast<std::uint8_t>(state_.window.top + row - 1);
  if (x < state_.window.left || x > state_.window.right || y < state_.window.top ||
      y > state_.window.bottom) {
    return;
  }
  machine_.text.SetCursor(y, x);
}

void TextScreen::MoveCursorAbs(int column, int row) {
  machine_.text.SetCursor(static_cast<std::uint8_t>(row - 1),
                          static_cast<std::uint8_t>(column - 1));
}

void TextScreen::ClearToLineEnd() {
  const int row = machine_.text.cursor_row();
  const int column = machine_.text.cursor_column();
  if (row >= pc::TextVideo::kRows || column > state_.window.right) return;
  machine_.text.ScrollUp({row, column, row, state_.window.right}, 0, state_.text_attribute);
}

void TextScreen::ClearEntryLine() {
  const int row = machine_.text.cursor_row();
  ClearToLineEnd();
  const ConsoleDevice::EntryRows entry = console_->last_entry_rows();
  if (entry.first != row || entry.last <= row) return;
  const TextWindow& window = state_.window;
  const int last = std::min<int>(entry.last, window.bottom);
  machine_.text.ScrollUp({row + 1, window.left, last, window.right}, 0, state_.text_attribute);
}

void TextScreen::DelayMs(std::uint16_t delay_ms) {
  if (delay_ms == 0) return;
  machine_.Delay(delay_ms);
}

void TextScreen::SetTextMode(std::uint16_t mode_word) {
  // The emulated VGA has no 8x8 font to load: its text memory always holds 25 rows, so a
  // request for 43 or 50 lines only sets the mode, and detection then finds 25 lines (the
  // cursor shape for the 8x8 font is not set either).
  machine_.text.SetMode(ModeOf(mode_word));
  RefreshVideo();
  DetectAdapter();
  SetFullWindow();
  ReadAttribute();
}

std::uint8_t TextScreen::GetKey() {
  std::uint8_t character;
  if (state_.pending_scan_code != 0) {
    character = state_.pending_scan_code;
    state_.pending_scan_code = 0;
  } else {
    const pc::KeyWord key = machine_.ReadKeyWord();
    character = pc::CharacterOf(key);
    if (key == 0) {
      character = kCtrlC;
    } else if (character == 0) {
      state_.pending_scan_code = pc::ScanCodeOf(key);
    }
  }
  BreakCheck();
  return character;
}

bool TextScreen::KeyWaiting() { return state_.pending_scan_code != 0 || machine_.KeyAvailable(); }

void TextScreen::Write(std::string_view text) {
  console_->Write(text);
  console_->Flush();
}

void TextScreen::WriteLine(std::string_view text) {
  console_->Write(text);
  console_->Write("\r\n");
  console_->Flush();
}

void TextScreen::WriteNumber(long value) { Write(std::to_string(value)); }

std::string TextScreen::ReadLine(std::size_t max_length) { return console_->ReadLine(max_length); }

void TextScreen::BreakCheck() {
  if (!state_.break_pending) return;
  state_.break_pending = false;
  machine_.keyboard.Clear();
  console_->WriteOut("^C\r\n");
  pc::Halt(pc::kCtrlBreakStatus);
}

}  // namespace screen
