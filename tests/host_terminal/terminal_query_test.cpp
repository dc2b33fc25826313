/*
 * Plays a scripted terminal through two pipes and checks what AskTerminal makes of it: the answers
 * it gathers, the typed keys it keeps and how long it waits. Ask runs the script in a thread of
 * its own while AskTerminal reads in the test's thread, then returns the outcome together with the
 * queries that were sent. The answers go on to ChooseProtocol, with a made-up environment beside
 * them. The last test needs no thread: it lets the wait run out and then feeds the late answers to
 * the same KeyDecoder by hand.
 */
#include "host/terminal/terminal_query.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

using pc::MakeKeyWord;

constexpr DecodedKey Key(std::uint8_t scan_code, char character) {
  return {DecodedKey::Kind::kKey, MakeKeyWord(scan_code, static_cast<std::uint8_t>(character))};
}

// What the scripted terminal sends: each piece after a pause, in its own write.
struct Piece {
  int pause_ms;
  std::string bytes;
};

struct Exchange {
  QueryOutcome outcome;
  std::string queries;  // what the terminal was sent
};

// Runs AskTerminal against a terminal played through two pipes.
Exchange Ask(const std::vector<Piece>& script, int timeout_ms) {
  int to_host[2];
  int from_host[2];
  // EXPECT and not ASSERT, since a fatal assertion returns nothing and so compiles only in a void
  // function.
  EXPECT_EQ(pipe(to_host), 0);
  EXPECT_EQ(pipe(from_host), 0);
  // The script is held by reference, which the join below keeps valid: the thread ends before Ask
  // returns.
  std::thread terminal([&script, fd = to_host[1]] {
    for (const Piece& piece : script) {
      std::this_thread::sleep_for(std::chrono::milliseconds(piece.pause_ms));
      EXPECT_EQ(write(fd, piece.bytes.data(), piece.bytes.size()),
                static_cast<ssize_t>(piece.bytes.size()));
    }
  });
  KeyDecoder decoder;
  pc::RealClock clock;
  Exchange exchange;
  exchange.outcome = AskTerminal(to_host[0], from_host[1], decoder, clock, timeout_ms);
  terminal.join();
  // Our write end must be closed before the loop below, or read would block on the emptied pipe
  // instead of returning 0 at its end.
  close(from_host[1]);
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(from_host[0], buffer, sizeof buffer)) > 0) {
    exchange.queries.append(buffer, static_cast<std::size_t>(got));
  }
  for (const int fd : {to_host[0], to_host[1], from_host[0]}) close(fd);
  return exchange;
}

// Every variable but TERM reads as unset, so the machine that runs the tests has no say in the
// choice.
EnvironmentReader Environment(const char* term) {
  return [term](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "TERM") return term;
    return std::nullopt;
  };
}

// A time-out far above any answer in the script, so that a slow test machine cannot turn
// an answer into silence.
constexpr int kGenerousTimeoutMs = 2000;

struct ScriptCase {
  const char* label;
  std::vector<Piece> script;
  picture::GraphicsProtocol expected;
  std::vector<DecodedKey> keys;
};

TEST(TerminalQueryTest, ScriptedTerminals) {
  const std::string xterm_sixel =
      "\x1b[?2;0;480;325S\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28c";
  const std::string kitty =
      "\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[4;500;720t\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c";
  // DA1, the reply ending in "c", comes last in each script because it ends the wait. The split
  // case cuts inside a string, between ESC and its backslash, and inside a number; the "b" sits
  // straight after a finished answer.
  const ScriptCase cases[] = {
      {"a sixel terminal answering at once",
       {{0, xterm_sixel}},
       picture::GraphicsProtocol::kSixel,
       {}},
      {"kitty answering OK after 4 ms", {{4, kitty}}, picture::GraphicsProtocol::kKitty, {}},
      {"a terminal answering DA1 only, late as VTE",
       {{11, "\x1b[?65;1;9c"}},
       picture::GraphicsProtocol::kSymbols,
       {}},
      {"answers split across reads, mixed with typed keys",
       {{0, "a"},
        {2, "\x1b_Gi=31;O"},
        {3, "K\x1b"},
        {3, "\\b\x1b[6;2"},
        {3, "0;9t\x1b[?6"},
        {3, "2;c"}},
       picture::GraphicsProtocol::kKitty,
       {Key(0x1E, 'a'), Key(0x30, 'b')}},
      {"a key typed before the answers, one after them in the same read",
       {{0, "q"}, {1, xterm_sixel + "\r"}},
       picture::GraphicsProtocol::kSixel,
       {Key(0x10, 'q'), Key(0x1C, '\r')}},
  };
  for (const ScriptCase& c : cases) {
    const Exchange exchange = Ask(c.script, kGenerousTimeoutMs);
    EXPECT_EQ(exchange.queries, CapabilityQueries()) << c.label;
    EXPECT_TRUE(exchange.outcome.answers.device_attributes) << c.label;
    // With TERM as xterm and no answers the choice is kSymbols (see the next test), so kSixel and
    // kKitty here can only come from the answers.
    EXPECT_EQ(ChooseProtocol(&exchange.outcome.answers, Environment("xterm")), c.expected)
        << c.label;
    EXPECT_EQ(exchange.outcome.keys, c.keys) << c.label;
    EXPECT_LT(exchange.outcome.waited_ms, static_cast<std::uint64_t>(kGenerousTimeoutMs))
        << c.label << ": waited past the DA1 answer";
  }
}

// A terminal that answers nothing costs the time-out, once, and keeps its typed keys; the
// environment then chooses.
TEST(TerminalQueryTest, SilentTerminalCostsTheTimeOutAndKeepsKeys) {
  constexpr int kTimeoutMs = 80;
  const Exchange exchange = Ask({{0, "x"}, {10, "y"}}, kTimeoutMs);
  EXPECT_FALSE(exchange.outcome.answers.device_attributes);
  EXPECT_GE(exchange.outcome.waited_ms, static_cast<std::uint64_t>(kTimeoutMs));
  // The second of slack allows for a slow machine; the lower bound above is exact.
  EXPECT_LT(exchange.outcome.waited_ms, static_cast<std::uint64_t>(kTimeoutMs) + 1000);
  EXPECT_EQ(exchange.outcome.keys, (std::vector{Key(0x2D, 'x'), Key(0x15, 'y')}));
  EXPECT_EQ(ChooseProtocol(&exchange.outcome.answers, Environment("mlterm")),
            picture::GraphicsProtocol::kSixel);
  EXPECT_EQ(ChooseProtocol(&exchange.outcome.answers, Environment("xterm")),
            picture::GraphicsProtocol::kSymbols);
}

// Answers that come after the time-out are still never typed.
TEST(TerminalQueryTest, LateAnswersAreNotTyped) {
  int to_host[2];
  int from_host[2];
  ASSERT_EQ(pipe(to_host), 0);
  ASSERT_EQ(pipe(from_host), 0);
  KeyDecoder decoder;
  pc::RealClock clock;
  // The test itself holds both pipes open, so the host meets silence here and not an end of file.
  const QueryOutcome outcome = AskTerminal(to_host[0], from_host[1], decoder, clock, 20);
  EXPECT_FALSE(outcome.answers.device_attributes);
  const std::string late = "\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4c";
  // Both late replies vanish in the decoder and only the "z" behind them comes out as a key.
  EXPECT_TRUE(decoder.Feed(late + "z", clock.NowMs()) == std::vector{Key(0x2C, 'z')});
  for (const int fd : {to_host[0], to_host[1], from_host[0], from_host[1]}) close(fd);
}

}  // namespace
}  // namespace host
