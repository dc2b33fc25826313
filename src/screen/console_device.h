#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/text_device.h"

namespace screen {

class TextScreen;

// The text device that carries the standard input and output: a character writer that puts
// characters straight into the text buffer, and a line editor that keeps the previous line
// as a template.
class ConsoleDevice final : public pc::TextDevice {
 public:
  // The run-time's text buffer size: 126 characters of a line, then CR and LF.
  static constexpr std::size_t kBufferSize = 128;
  static constexpr std::uint16_t kMaximumInputLength = 126;

  explicit ConsoleDevice(TextScreen& screen) : screen_(screen) {}

  // Buffers `text`; a full buffer is flushed.
  void Write(std::string_view text) override;
  // Writes the buffered characters, empties the buffer and runs the break check.
  void Flush() override;
  // One line from the line editor, without its line end, cut to `max_length` characters.
  std::string ReadLine(std::size_t max_length) override;

  // The character writer itself: every character at once, unbuffered.
  void WriteOut(std::string_view text);

  // The rows (0-based) the last line read was echoed on: an entry longer than the rest of
  // its row goes on at the start of the next.
  struct EntryRows {
    int first = -1;
    int last = -1;
  };
  EntryRows last_entry_rows() const { return entry_rows_; }

 private:
  void WriteCharacter(std::uint8_t character);
  void LineFeed(int& row);
  // Removes the last character of the line being edited, on the screen too.
  void RubOut(std::size_t& length);

  TextScreen& screen_;
  std::string output_;
  EntryRows entry_rows_;
  bool editing_ = false;
  // The line buffer of the editor. What the previous read left in it is the template.
  std::array<std::uint8_t, kBufferSize> line_{};
  std::size_t template_length_ = 0;
};

}  // namespace screen
