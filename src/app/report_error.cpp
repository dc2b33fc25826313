#include "app/report_error.h"

#include "app/screen_layout.h"

namespace app {

void ReportError(screen::TextScreen& screen, std::string_view message) {
  screen.MoveCursor(kMessageColumn, kMessageRow);
  screen.Write(message.substr(0, kMessageCapacity));
  screen.Write("\a");
  screen.DelayMs(kMessageTimeMs);
  screen.MoveCursor(1, kMessageRow);
  screen.ClearToLineEnd();
}

}  // namespace app
