#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "screen/screen_state.h"

namespace screen {

class ConsoleDevice;

// The text screen services: start-up, cursor, clearing, keys, delay, text mode, and the
// console device that carries the standard input and output. Coordinates given to the public
// operations are 1-based; the state record keeps 0-based values.
class TextScreen {
 public:
  explicit TextScreen(pc::Machine& machine);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  // Start-up: reads the video mode and adapter, hooks Ctrl-Break and binds the standard
  // input and output to the console device.
  void InitScreen();

  void ClearWindow();
  // Window-relative; ignored when the cell lies outside the text window.
  void MoveCursor(int column, int row);
  // Absolute, without any check.
  void MoveCursorAbs(int column, int row);
  void ClearToLineEnd();
  // ClearToLineEnd for a prompt asked again: when the last entry read began on this row and
  // ran on into the rows below, those rows are cleared as well.
  void ClearEntryLine();
  void DelayMs(std::uint16_t delay_ms);
  void SetTextMode(std::uint16_t mode_word);
  // Waits for a key; an extended key returns 0 and its scan code on the next call. Runs the
  // break check, which ends the run with status 255 after Ctrl-Break.
  std::uint8_t GetKey();
  bool KeyWaiting();

  // The standard output and input, through the console device. Every Write ends with a flush
  // (and its break check), as a write statement to the standard output does.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  void WriteNumber(long value);
  // Reads one line with the line editor, keeping its first `max_length` characters.
  std::string ReadLine(std::size_t max_length);

  // The run-time's break check, as its input and output run it: writes ^C and ends the run
  // with status 255 if a Ctrl-Break is pending.
  void BreakCheck();

  ScreenState& state() { return state_; }
  const ScreenState& state() const { return state_; }
  pc::Machine& machine() { return machine_; }

 private:
  friend class ConsoleDevice;
  // Mode, columns, page, direct writes and video segment from the BIOS video state.
  void RefreshVideo();
  // Adapter class, EGA class installed, last row and the lines flag.
  void DetectAdapter();
  void SetFullWindow();
  // Text and normal attribute from the cell under the cursor, blink bit cleared.
  void ReadAttribute();

  pc::Machine& machine_;
  ScreenState state_;
  std::unique_ptr<ConsoleDevice> console_;
};

}  // namespace screen
