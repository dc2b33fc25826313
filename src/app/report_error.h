#pragma once

#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace app {

// How long a message stays on the message line.
inline constexpr int kMessageTimeMs = 2000;
// Longest part of a message that is shown.
inline constexpr std::size_t kMessageCapacity = 60;

// Shows a message on the message line with the bell, leaves it there two seconds and clears
// the line again; the prompt the user is answering is left alone.
void ReportError(screen::TextScreen& screen, std::string_view message);

// A message as it is left for the user after the run: without its "-> " mark.
std::string LastWord(std::string_view message);

// The exit status of a run that ends on a fault of its data file (the identifier line, a
// case, no cases): a status no other end of the run gives, so that a script can tell a
// refused file from a plot made.
inline constexpr int kDataFaultStatus = 65;

// The message of ReportError, then the end of the run with `status`. The message goes with
// the end, so that the host can leave it readable after the screen is gone.
[[noreturn]] void EndWithMessage(screen::TextScreen& screen, std::string_view message,
                                 int status = 0);

}  // namespace app
