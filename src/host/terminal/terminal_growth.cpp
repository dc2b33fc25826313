/*
 * Asks a terminal that is too small to enlarge itself, then waits under one deadline until the
 * size fits or the terminal has shown it will not grow. The grow request and both queries go out
 * in a single write. The loop then passes input through the caller's decoder, which separates
 * typed keys from replies. The size report is requested before the device attributes, so it is
 * already filed when their reply sets `answered`.
 */
#include "host/terminal/terminal_growth.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/write_all.h"

namespace host {
namespace {

// The size report (CSI 18 t) and Primary Device Attributes, whose answer comes last.
constexpr std::string_view kSizeAndAttributesQueries = "\x1b[18t\x1b[c";

bool Fits(TerminalSize size, TerminalSize needed) {
  return size.columns >= needed.columns && size.rows >= needed.rows;
}

// Takes a leading number off `text`, leaving what follows for the caller to check; `text` is
// unchanged on failure.
bool ReadNumber(std::string_view& text, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  return true;
}

}  // namespace

std::string GrowRequest(TerminalSize now, TerminalSize needed) {
  if (Fits(now, needed)) return {};
  // The larger of each dimension, so a 100 x 24 terminal that needs 80 x 25 is asked for 25 rows
  // and 100 columns.
  const int rows = std::max(now.rows, needed.rows);
  const int columns = std::max(now.columns, needed.columns);
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

std::optional<TerminalSize> ReadSizeReport(std::string_view reply) {
  constexpr std::string_view kIntroducer = "\x1b[8;";
  if (!reply.starts_with(kIntroducer) || !reply.ends_with('t')) return std::nullopt;
  reply.remove_prefix(kIntroducer.size());
  TerminalSize size;
  if (!ReadNumber(reply, size.rows) || !reply.starts_with(';')) return std::nullopt;
  reply.remove_prefix(1);
  // Exactly the final "t" may remain, so a report with further parameters is refused.
  if (!ReadNumber(reply, size.columns) || reply != "t") return std::nullopt;
  return size;
}

GrowthOutcome AskTerminalToGrow(int input_fd, int output_fd, KeyDecoder& decoder,
                                const pc::Clock& clock, TerminalSize needed,
                                const std::function<TerminalSize()>& current_size, int timeout_ms) {
  GrowthOutcome outcome;
  outcome.size = current_size();
  const std::string request = GrowRequest(outcome.size, needed);
  if (request.empty() || !WriteAll(output_fd, request + std::string(kSizeAndAttributesQueries))) {
    return outcome;
  }
  // Fixed once: waiting for the answer and for the kernel's size afterwards share this limit.
  const std::uint64_t end_ms = clock.NowMs() + static_cast<std::uint64_t>(timeout_ms);
  bool answered = false;
  for (;;) {
    outcome.size = current_size();
    // Checked before the clock and the answers, so a size that already fits ends the wait even
    // before DA1 comes.
    if (Fits(outcome.size, needed)) break;
    // Answered, and not grown by its own word: the request was ignored.
    if (answered && !(outcome.reported && Fits(*outcome.reported, needed))) break;
    const std::uint64_t now_ms = clock.NowMs();
    if (now_ms >= end_ms) break;
    // The kernel's size may follow the terminal's answer a little later: looked at again
    // every few milliseconds.
    constexpr int kSizeCheckMs = 5;
    pollfd terminal{input_fd, POLLIN, 0};
    const int ready =
        poll(&terminal, 1, answered ? kSizeCheckMs : static_cast<int>(end_ms - now_ms));
    // A signal such as a resize may interrupt the wait, so the size is looked at again.
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    char buffer[512];
    const ssize_t got = read(input_fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    for (const DecodedKey& key :
         decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), clock.NowMs())) {
      outcome.keys.push_back(key);
    }
    for (const std::string& reply : decoder.TakeReplies()) {
      if (const auto size = ReadSizeReport(reply)) outcome.reported = size;
      // Fresh for each reply, as only whether this one is DA1 matters here.
      TerminalAnswers attributes;
      ReadCapabilityReply(reply, attributes);
      if (attributes.device_attributes) answered = true;
    }
  }
  return outcome;
}

}  // namespace host
