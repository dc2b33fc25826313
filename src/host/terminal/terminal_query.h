#pragma once

#include <cstdint>
#include <vector>

#include "host/key_decoder.h"
#include "host/terminal/terminal_capabilities.h"
#include "pc/clock.h"

namespace host {

// How long the start-up waits for the terminal's answers. Terminals answer within a few
// milliseconds (VTE, the slowest measured, in about 11), an SSH link adds its round trip;
// one that has not answered by then is taken as one that never will, and pays this once.
inline constexpr int kAnswerTimeoutMs = 250;

// What the terminal answered, and the keys typed while it did.
struct QueryOutcome {
  TerminalAnswers answers;
  std::vector<DecodedKey> keys;  // in the order they were typed
  std::uint64_t waited_ms = 0;
};

// Sends the capability queries to `output_fd` and reads from `input_fd`, through `decoder`,
// until the DA1 reply (the last answer) or `timeout_ms`. Keys typed meanwhile are kept in
// order; answers that arrive later are taken out of the keys by the decoder all the same.
QueryOutcome AskTerminal(int input_fd, int output_fd, KeyDecoder& decoder, const pc::Clock& clock,
                         int timeout_ms = kAnswerTimeoutMs);

}  // namespace host
