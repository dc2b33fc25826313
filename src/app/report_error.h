#pragma once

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

}  // namespace app
