#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_decoder.h"
#include "host/terminal/terminal_layout.h"
#include "pc/clock.h"

namespace host {

// The request that asks the terminal to show at least `needed` cells (CSI 8 ; rows ; columns
// t), never fewer than it shows `now` each way: empty when it shows enough already.
std::string GrowRequest(TerminalSize now, TerminalSize needed);

// The size a "CSI 8 ; rows ; columns t" report (the answer to CSI 18 t) gives; nothing for
// another reply.
std::optional<TerminalSize> ReadSizeReport(std::string_view reply);

// What asking the terminal to grow came to.
struct GrowthOutcome {
  TerminalSize size;                     // the size it has now
  std::optional<TerminalSize> reported;  // what it said its size was after the request
  std::vector<DecodedKey> keys;          // typed meanwhile, in order
};

// Asks a terminal smaller than `needed` to grow (GrowRequest), then for its size (CSI 18 t)
// and its device attributes (DA1, which every terminal answers, last). Terminals that grow
// do it before they answer (xterm with window operations allowed, mlterm: about 5 ms);
// those that do not answer their old size or nothing. Reads through `decoder` until DA1 or
// `timeout_ms`; where the report says the terminal grew before `current_size` (the kernel's
// size of the terminal) does, waits for that too, as long. Keys typed meanwhile are kept.
GrowthOutcome AskTerminalToGrow(int input_fd, int output_fd, KeyDecoder& decoder,
                                const pc::Clock& clock, TerminalSize needed,
                                const std::function<TerminalSize()>& current_size, int timeout_ms);

}  // namespace host
