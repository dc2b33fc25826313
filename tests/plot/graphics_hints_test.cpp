#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/graphics.h"
#include "plot/markers.h"
#include "plot_support.h"

namespace plot {
namespace {

using pc::MarkShape;
using pc::TextDirection;
using plot_test::PlotMachine;

// A text hint as the tests write it: place, direction, characters, colour.
struct Text {
  int x;
  int y;
  TextDirection direction;
  std::string text;
  int colour;
  friend bool operator==(const Text&, const Text&) = default;
};

std::vector<Text> TextsOf(const pc::Framebuffer& framebuffer) {
  std::vector<Text> texts;
  for (const pc::TextHint& hint : framebuffer.hints.texts) {
    EXPECT_EQ(hint.cell_width_px, 8);
    EXPECT_EQ(hint.cell_height_px, 8);
    texts.push_back({hint.x, hint.y, hint.direction, hint.text, hint.colour});
  }
  return texts;
}

void PrintTo(const Text& t, std::ostream* out) {
  *out << "(" << t.x << "," << t.y << (t.direction == TextDirection::kVertical ? " down " : " ")
       << "\"" << t.text << "\" colour " << t.colour << ")";
}

constexpr auto kAcross = TextDirection::kHorizontal;
constexpr auto kDown = TextDirection::kVertical;

TEST(GraphicsHintsTest, TextHintHoldsTheCharactersDrawnInScreenPixels) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(100, 50, 127, 59, true));
  pc.graphics.SetColor(3);
  // 'A' starts 2 pixels left of the viewport and 'D' ends past its right edge: "BC" is drawn.
  pc.graphics.OutTextXY(-2, 1, "ABCD");
  // A text wholly outside notes nothing.
  pc.graphics.OutTextXY(0, 40, "gone");
  EXPECT_EQ(TextsOf(pc.machine.framebuffer), (std::vector<Text>{{106, 51, kAcross, "BC", 3}}));
}

TEST(GraphicsHintsTest, CharactersDrawnOneByOneJoinIntoRowsAndColumns) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  // A number drawn a character at a time, as the tick numbers are.
  for (int i = 0; i < 4; ++i) pc.graphics.OutTextXY(20 + 8 * i, 100, std::string(1, "12.5"[i]));
  // A label drawn a character below the other.
  for (int k = 0; k < 3; ++k) pc.graphics.OutTextXY(8, 200 + 8 * k, std::string(1, "Yes"[k]));
  // Right after the label's last character but in another colour: a text of its own.
  pc.graphics.SetColor(2);
  pc.graphics.OutTextXY(8, 224, "n");
  // A gap of one pixel: another text.
  pc.graphics.OutTextXY(17, 224, "o");
  // A whole text right after one drawn at once continues it too.
  pc.graphics.OutTextXY(300, 8, "Ti");
  pc.graphics.OutTextXY(316, 8, "tle");
  const std::vector<Text> expected = {
      {20, 100, kAcross, "12.5", 15}, {8, 200, kDown, "Yes", 15},    {8, 224, kAcross, "n", 2},
      {17, 224, kAcross, "o", 2},     {300, 8, kAcross, "Title", 2},
  };
  EXPECT_EQ(TextsOf(pc.machine.framebuffer), expected);
}

TEST(GraphicsHintsTest, AMarkBetweenTwoCharactersKeepsThemApart) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  pc.graphics.OutTextXY(20, 100, "a");
  DrawPlus(pc.graphics, 200, 200, 2);
  pc.graphics.OutTextXY(28, 100, "b");
  const pc::GraphicsHints& hints = pc.machine.framebuffer.hints;
  ASSERT_EQ(hints.texts.size(), 2u);
  ASSERT_EQ(hints.marks.size(), 1u);
  EXPECT_EQ(hints.texts[0].order, 0);
  EXPECT_EQ(hints.marks[0].order, 1);
  EXPECT_EQ(hints.texts[1].order, 2);
}

struct MarkCase {
  const char* name;
  MarkerFunction draw;
  MarkShape shape;
  int reach_x;
};

TEST(GraphicsHintsTest, EachMarkerNotesItsShapeCentreAndReach) {
  const MarkCase cases[] = {
      {"plus", DrawPlus, MarkShape::kPlus, 2},          {"cross", DrawCross, MarkShape::kCross, 2},
      {"diamond", DrawDiamond, MarkShape::kDiamond, 2}, {"star", DrawStar, MarkShape::kStar, 3},
      {"fork", DrawFork, MarkShape::kFork, 2},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotMachine pc({adapter::kVga, 2});
    pc.StartGraphics();
    ASSERT_TRUE(pc.graphics.SetViewPort(100, 20, 600, 428, true));
    pc.graphics.SetColor(5);
    c.draw(pc.graphics, 10, 30, 2);
    const pc::GraphicsHints& hints = pc.machine.framebuffer.hints;
    ASSERT_EQ(hints.marks.size(), 1u);
    const pc::MarkHint expected{c.shape, 110, 50, c.reach_x, 2, 5, 0};
    EXPECT_EQ(hints.marks[0], expected);
  }
}

TEST(GraphicsHintsTest, MarkWhoseCentreIsClippedIsNotNoted) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(100, 20, 600, 428, true));
  DrawPlus(pc.graphics, 0, 408, 2);   // on the corner: noted
  DrawPlus(pc.graphics, -1, 10, 2);   // left of the viewport, though its arm shows
  DrawPlus(pc.graphics, 10, 409, 2);  // below it
  ASSERT_TRUE(pc.graphics.SetViewPort(100, 20, 600, 428, false));
  DrawPlus(pc.graphics, -1, 10, 2);  // without clipping it is drawn whole
  const pc::GraphicsHints& hints = pc.machine.framebuffer.hints;
  ASSERT_EQ(hints.marks.size(), 2u);
  EXPECT_EQ(hints.marks[0].x, 100);
  EXPECT_EQ(hints.marks[0].y, 428);
  EXPECT_EQ(hints.marks[1].x, 99);
  EXPECT_EQ(hints.marks[1].y, 30);
}

TEST(GraphicsHintsTest, EnteringGraphicsModeClearsTheHints) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  pc.graphics.OutTextXY(20, 100, "old");
  DrawCross(pc.graphics, 200, 200, 2);
  ASSERT_FALSE(pc.machine.framebuffer.hints.empty());
  pc.graphics.RestoreCrtMode();
  pc.StartGraphics();
  EXPECT_TRUE(pc.machine.framebuffer.hints.empty());
  pc.graphics.OutTextXY(20, 100, "new");
  ASSERT_EQ(pc.machine.framebuffer.hints.texts.size(), 1u);
  EXPECT_EQ(pc.machine.framebuffer.hints.texts[0].order, 0);
}

}  // namespace
}  // namespace plot
