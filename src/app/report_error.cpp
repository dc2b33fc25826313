/*
 * Shows a message by holding up the run for its display time, then wipes its row.
 */
#include "app/report_error.h"

#include "app/prompt_layout.h"
#include "pc/program_end.h"

namespace app {

void ReportError(screen::TextScreen& screen, std::string_view message) {
  screen.MoveCursor(kMessageColumn, kMessageRow);
  // Starting at column 5, 60 characters end at column 64, within the row.
  screen.Write(message.substr(0, kMessageCapacity));
  screen.Write("\a");
  screen.DelayMs(kMessageTimeMs);
  screen.MoveCursor(1, kMessageRow);
  screen.ClearToLineEnd();
}

std::string LastWord(std::string_view message) {
  if (message.starts_with("-> ")) message.remove_prefix(3);
  return std::string(message);
}

void EndWithMessage(screen::TextScreen& screen, std::string_view message, int status) {
  ReportError(screen, message);
  // Passes on the whole message, even where the screen showed only its first 60 characters.
  pc::Halt(status, LastWord(message));
}

}  // namespace app
