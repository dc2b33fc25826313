/*
 * Checks how a terminal's replies become TerminalAnswers, and how these and the environment decide
 * the graphics protocol, the cell size and the image limits. Answers hands whole escape sequences
 * one by one to ReadCapabilityReply, which fills a single struct; ChooseProtocol, AnsweredCell and
 * LimitImages then work from that struct. Environment replaces the process's own variables, so the
 * results do not depend on where the tests run.
 */
#include "host/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace host {
namespace {

using picture::GraphicsProtocol;

// The reader owns the map, moved into it, so it can be used after this call has returned. A name
// not in the map gives nullopt, which differs from a variable set to nothing.
EnvironmentReader Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TerminalAnswers Answers(const std::vector<std::string>& replies) {
  TerminalAnswers answers;
  for (const std::string& reply : replies) ReadCapabilityReply(reply, answers);
  return answers;
}

// The replies measured of real terminals, all queries sent at once.
struct TerminalCase {
  const char* label;
  std::vector<std::string> replies;
  std::map<std::string, std::string> environment;
  GraphicsProtocol expected;
};

TEST(TerminalCapabilitiesTest, ProtocolFromMeasuredAnswers) {
  // Sixels show as a 4 among the later parameters of the reply ending in c: ?63;1;2;4;6 has one,
  // while the plain xterm's ?64;1;2;6 has none, its leading 64 being another number. Kitty
  // graphics show as the OK reply instead, as kitty's own ?62;c lists nothing.
  const TerminalCase cases[] = {
      {"xterm -ti vt340: sixel by DA1, its environment silent",
       {"\x1b[?2;0;480;325S", "\x1bP>|XTerm(379)\x1b\\", "\x1b[?63;1;2;4;6;9;15;16;22;28c"},
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       GraphicsProtocol::kSixel},
      {"plain xterm: its XTSMGRAPHICS failure is no sixel",
       {"\x1b[?2;3S", "\x1bP>|XTerm(379)\x1b\\", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
       {{"TERM", "xterm"}},
       GraphicsProtocol::kSymbols},
      {"mlterm, answering the wrong item",
       {"\x1b[?1;3;0S", "\x1b[6;22;10t", "\x1b[4;550;800t", "\x1b[?63;1;2;3;4;6;7;15;18;22;29c"},
       {{"TERM", "mlterm"}},
       GraphicsProtocol::kSixel},
      {"kitty: OK and an empty DA1 parameter",
       {"\x1b_Gi=31;OK\x1b\\", "\x1b[6;20;9t", "\x1b[4;500;720t", "\x1bP>|kitty(0.26.5)\x1b\\",
        "\x1b[?62;c"},
       {{"TERM", "xterm-kitty"}},
       GraphicsProtocol::kKitty},
      {"foot",
       {"\x1b[?2;0;560;400S", "\x1b[6;16;7t", "\x1b[4;400;560t", "\x1bP>|foot(1.13.1)\x1b\\",
        "\x1b[?62;4;22c"},
       {{"TERM", "foot"}},
       GraphicsProtocol::kSixel},
      {"VTE",
       {"\x1b[?2;1S", "\x1b[4;625;800t", "\x1b[?65;1;9c"},
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}},
       GraphicsProtocol::kSymbols},
      {"a kitty name in the environment, but the terminal says no",
       {"\x1b[?62;c"},
       {{"TERM", "xterm-kitty"}},
       GraphicsProtocol::kSymbols},
      {"WezTerm by XTVERSION: iTerm2 images before its sixels",
       {"\x1bP>|WezTerm 20230712\x1b\\", "\x1b[?65;4;6;18;22c"},
       {{"TERM", "xterm-256color"}},
       GraphicsProtocol::kIterm},
      {"iTerm2 by its environment",
       {"\x1b[?62;4c"},
       {{"TERM_PROGRAM", "iTerm.app"}},
       GraphicsProtocol::kIterm},
      {"tmux answers its own DA1; the kitty environment leaked from outside",
       {"\x1bP>|tmux 3.3a\x1b\\", "\x1b[?1;2c"},
       {{"TERM", "xterm-kitty"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"KITTY_WINDOW_ID", "1"}},
       GraphicsProtocol::kSymbols},
      {"screen from xterm with sixels",
       {"\x1b[?1;2c"},
       {{"TERM", "screen"}, {"STY", "1.pts"}},
       GraphicsProtocol::kSymbols},
  };
  for (const TerminalCase& c : cases) {
    const TerminalAnswers answers = Answers(c.replies);
    // Each case holds a reply ending in c, so the terminal counts as having answered, and a kitty
    // name in TERM alone no longer chooses kitty graphics.
    EXPECT_TRUE(answers.device_attributes) << c.label;
    EXPECT_EQ(ChooseProtocol(&answers, Environment(c.environment)), c.expected) << c.label;
  }
}

// A terminal that answers nothing keeps the choice its environment gives.
TEST(TerminalCapabilitiesTest, WithoutAnswersTheEnvironmentDecides) {
  // TERM may carry a suffix, as foot-extra does, and KITTY_WINDOW_ID counts even beside a plain
  // xterm name. TMUX outweighs the kitty name: with both, the choice is symbols.
  const struct {
    std::map<std::string, std::string> environment;
    GraphicsProtocol expected;
  } cases[] = {
      {{{"TERM", "xterm-kitty"}}, GraphicsProtocol::kKitty},
      {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "3"}}, GraphicsProtocol::kKitty},
      {{{"TERM", "mlterm"}}, GraphicsProtocol::kSixel},
      {{{"TERM", "foot-extra"}}, GraphicsProtocol::kSixel},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}}, GraphicsProtocol::kIterm},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, GraphicsProtocol::kIterm},
      {{{"TERM", "xterm"}}, GraphicsProtocol::kSymbols},
      {{{"TERM", "tmux-256color"}}, GraphicsProtocol::kSymbols},
      {{{"TERM", "xterm-kitty"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, GraphicsProtocol::kSymbols},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseProtocol(nullptr, Environment(c.environment)), c.expected)
        << c.environment.begin()->second;
    // Answers in which nothing was filled in must lead to the same choice as a null pointer.
    const TerminalAnswers silent;
    EXPECT_EQ(ChooseProtocol(&silent, Environment(c.environment)), c.expected);
  }
}

TEST(TerminalCapabilitiesTest, SizesOnlyFromSuccessfulAnswers) {
  // These replies hold an item, a status and then values: 2;0;480;325 is item 2, status 0, 480
  // wide and 325 high. The reply on item 1 must leave those sizes alone.
  const TerminalAnswers xterm = Answers({"\x1b[?2;0;480;325S", "\x1b[?1;0;1024S"});
  EXPECT_EQ(xterm.max_sixel_width_px, 480);
  EXPECT_EQ(xterm.max_sixel_height_px, 325);
  // Two failures on item 2, one on item 1, and a success that gives a size of 0 x 0: the limits
  // stay 0 in each case.
  for (const char* failed : {"\x1b[?2;3S", "\x1b[?2;1S", "\x1b[?1;3;0S", "\x1b[?2;0;0;0S"}) {
    const TerminalAnswers answers = Answers({failed});
    EXPECT_EQ(answers.max_sixel_width_px, 0) << failed + 1;
    EXPECT_EQ(answers.max_sixel_height_px, 0) << failed + 1;
  }
  // Replies ending in t give the height before the width: 6;22;10 is a cell 10 wide and 22 high,
  // 4;550;800 a text area 800 wide and 550 high. The 8;25;80 reply counts characters and must
  // disturb neither.
  const TerminalAnswers mlterm = Answers({"\x1b[6;22;10t", "\x1b[4;550;800t", "\x1b[8;25;80t"});
  EXPECT_EQ(mlterm.cell_width_px, 10);
  EXPECT_EQ(mlterm.cell_height_px, 22);
  EXPECT_EQ(mlterm.text_width_px, 800);
  EXPECT_EQ(mlterm.text_height_px, 550);
  // A height that is empty or no number voids the whole reply, so the good widths beside it, 9 and
  // 720, are not taken either. A kitty reply other than OK means no kitty graphics.
  const TerminalAnswers broken =
      Answers({"\x1b[6;;9t", "\x1b[4;x;720t", "\x1b_Gi=31;ENOENT\x1b\\"});
  EXPECT_EQ(broken.cell_width_px, 0);
  EXPECT_EQ(broken.text_width_px, 0);
  EXPECT_FALSE(broken.kitty_graphics);
  EXPECT_FALSE(broken.device_attributes);
}

// A cell of no real terminal (the answers of a hostile or broken one) is no answer at all.
TEST(TerminalCapabilitiesTest, AnsweredCellOnlyWhenSane) {
  const struct {
    const char* label;
    std::vector<std::string> replies;
    picture::CellSize expected;
  } cases[] = {
      {"a cell", {"\x1b[6;20;9t"}, {9, 20}},
      {"the text area over 80 x 25", {"\x1b[4;500;720t"}, {9, 20}},
      {"the cell wins over the text area", {"\x1b[6;16;8t", "\x1b[4;500;720t"}, {8, 16}},
      {"100000 px cells", {"\x1b[6;100000;100000t"}, {}},
      {"2147483647 px cells", {"\x1b[6;2147483647;2147483647t"}, {}},
      {"past int", {"\x1b[6;2147483648;9t"}, {}},
      {"257 px wide", {"\x1b[6;20;257t"}, {}},
      {"a text area of 2000000000 px", {"\x1b[4;2000000000;2000000000t"}, {}},
      {"a text area smaller than the cells", {"\x1b[4;10;10t"}, {}},
  };
  for (const auto& c : cases) {
    // The text area is divided by 80 columns and 25 rows: 720 / 80 = 9 and 500 / 25 = 20. An area
    // of 10 x 10 px comes to 0 each way, and so gives no cell.
    const picture::CellSize got = AnsweredCell(Answers(c.replies), 80, 25);
    EXPECT_EQ(got.width_px, c.expected.width_px) << c.label;
    EXPECT_EQ(got.height_px, c.expected.height_px) << c.label;
  }
}

TEST(TerminalCapabilitiesTest, OnlySixelImagesAreLimitedByTheSixelGeometry) {
  const TerminalAnswers xterm = Answers({"\x1b[?2;0;480;325S"});
  // The image limits are not given here and keep their defaults. LimitImages must fill them for
  // sixels only; the loop below passes the same answers for the other protocols and expects 0.
  picture::TerminalGeometry sixel{80, 24, 6, 13};
  LimitImages(GraphicsProtocol::kSixel, xterm, sixel);
  EXPECT_EQ(sixel.max_image_width_px, 480);
  EXPECT_EQ(sixel.max_image_height_px, 325);
  for (const GraphicsProtocol other :
       {GraphicsProtocol::kKitty, GraphicsProtocol::kIterm, GraphicsProtocol::kSymbols}) {
    picture::TerminalGeometry geometry{80, 24, 6, 13};
    LimitImages(other, xterm, geometry);
    EXPECT_EQ(geometry.max_image_width_px, 0) << static_cast<int>(other);
    EXPECT_EQ(geometry.max_image_height_px, 0) << static_cast<int>(other);
  }
}

}  // namespace
}  // namespace host
