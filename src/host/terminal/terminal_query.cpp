/*
 * Asks the terminal what it can do and collects the answers within a time limit. Every byte read
 * goes through the decoder, which parts typed keys from replies; the keys are handed back in the
 * outcome and the replies fill its answers. The loop ends at the device attributes reply, the
 * deadline, or a failed poll or read.
 */
#include "host/terminal/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "host/terminal/write_all.h"

namespace host {

QueryOutcome AskTerminal(int input_fd, int output_fd, KeyDecoder& decoder, const pc::Clock& clock,
                         int timeout_ms) {
  QueryOutcome outcome;
  const std::uint64_t start_ms = clock.NowMs();
  decoder.ExpectReplies(start_ms, static_cast<std::uint64_t>(timeout_ms));
  if (!WriteAll(output_fd, CapabilityQueries())) return outcome;
  const std::uint64_t end_ms = start_ms + static_cast<std::uint64_t>(timeout_ms);
  while (!outcome.answers.device_attributes) {
    const std::uint64_t now_ms = clock.NowMs();
    if (now_ms >= end_ms) break;
    pollfd terminal{input_fd, POLLIN, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(end_ms - now_ms));
    // The remaining time is worked out afresh on each pass, so interruptions do not extend the
    // wait.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t got = read(input_fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;  // the terminal is gone; the first read of keys will say so
    for (const DecodedKey& key :
         decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), clock.NowMs())) {
      outcome.keys.push_back(key);
    }
    for (const std::string& reply : decoder.TakeReplies()) {
      ReadCapabilityReply(reply, outcome.answers);
    }
  }
  outcome.waited_ms = clock.NowMs() - start_ms;
  return outcome;
}

}  // namespace host
