#include "plot/scatter_plot.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pc/bitmap_font.h"
#include "plot_support.h"

namespace plot {
namespace {

using plot_test::PlotMachine;
using plot_test::PointSet;
using plot_test::ReadText;

// A plot run on a machine of its own, with the records the main flow would own.
struct PlotBench {
  explicit PlotBench(pc::DisplayHardware display) : pc(display) {
    settings.XVariable = 1;
    settings.YCount = 3;
    settings.YVariables = {0, 2, 3, 4, 0, 0};
  }

  // Draws the plot; output finishing only records what it was handed.
  void Draw() {
    PlotRun run{pc.services(), pc.state, windows, data, settings};
    DrawScatterPlot(run, [this] {
      ++finished;
      finish_viewport = pc.graphics.GetViewSettings();
    });
  }

  void AddCase(std::initializer_list<double> values) {
    ++data.CaseCount;
    int variable = 1;
    for (const double value : values) data.at(data.CaseCount, variable++) = value;
    data.VariableCount = static_cast<std::int16_t>(values.size());
  }

  void SetRanges(double x_low, double x_high, double y_low, double y_high) {
    settings.HorizontalLow = x_low;
    settings.HorizontalHigh = x_high;
    settings.VerticalLow = y_low;
    settings.VerticalHigh = y_high;
  }

  void SetLabels(const std::string& vertical, const std::string& horizontal,
                 const std::string& title) {
    settings.VerticalLabel = vertical;
    settings.HorizontalLabel = horizontal;
    settings.Title = title;
    settings.VerticalLabelLength = static_cast<std::int16_t>(vertical.size());
    settings.HorizontalLabelLength = static_cast<std::int16_t>(horizontal.size());
    settings.TitleLength = static_cast<std::int16_t>(title.size());
  }

  PlotMachine pc;
  WorldWindows windows;
  records::DataMatrix data;
  records::PlotSettings settings;
  int finished = 0;
  ViewPortSettings finish_viewport;
};

// The expected picture, built from the layout rules in screen coordinates.
class ExpectedPlot {
 public:
  void HorizontalLine(int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) pixels_.emplace(x, y);
  }
  void VerticalLine(int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) pixels_.emplace(x, y);
  }
  void Text(int x, int y, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const pc::GlyphBits& glyph = pc::GlyphFor(static_cast<unsigned char>(text[i]));
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
            pixels_.emplace(x + 8 * static_cast<int>(i) + column, y + row);
          }
        }
      }
    }
  }
  // A marker's pixels as offsets from its centre, kept where they lie inside `clip`.
  void Marker(const std::vector<std::pair<int, int>>& shape, int x, int y, int left, int top,
              int right, int bottom) {
    for (const auto& [dx, dy] : shape) {
      const int px = x + dx;
      const int py = y + dy;
      if (px >= left && px <= right && py >= top && py <= bottom) pixels_.emplace(px, py);
    }
  }
  const PointSet& pixels() const { return pixels_; }

 private:
  PointSet pixels_;
};

const std::vector<std::pair<int, int>> kPlusShape = {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
                                                     {0, -2}, {0, -1}, {0, 1}, {0, 2}};
const std::vector<std::pair<int, int>> kCrossShape = {{-2, -2}, {-1, -1}, {0, 0},  {1, 1}, {2, 2},
                                                      {-2, 2},  {-1, 1},  {1, -1}, {2, -2}};
const std::vector<std::pair<int, int>> kDiamondShape = {{-2, 0}, {-1, 1},  {0, 2},  {1, 1},
                                                        {2, 0},  {-1, -1}, {0, -2}, {1, -1}};

// "    0.000" for 0: a whole number in fixed form, right-aligned in nine characters.
std::string FixedNumber(int value) {
  std::string text = std::to_string(value) + ".000";
  return std::string(9 - text.size(), ' ') + text;
}

// A readable account of two pixel sets that differ.
std::string Difference(const PointSet& expected, const PointSet& actual) {
  std::ostringstream out;
  int shown = 0;
  for (const auto& p : expected) {
    if (!actual.contains(p) && shown++ < 20)
      out << "missing " << p.first << "," << p.second << "\n";
  }
  shown = 0;
  for (const auto& p : actual) {
    if (!expected.contains(p) && shown++ < 20)
      out << "extra " << p.first << "," << p.second << "\n";
  }
  return out.str();
}

struct DisplayCase {
  const char* name;
  pc::DisplayHardware display;
  int max_x;
  int max_y;
  int width;   // W
  int height;  // H
  bool labels;
};

// Cases in the test's own units: the horizontal range is 0 to 2W and the vertical 0 to 2H, so
// a value v lies at plot column v div 2 and plot row (2H - v) div 2.
TEST(DrawScatterPlotTest, PixelExactPlotOnEachAdapter) {
  const DisplayCase cases[] = {
      {"VGA 640 x 480", {adapter::kVga, 2}, 639, 479, 500, 408, true},
      {"EGA 640 x 350", {adapter::kEga, 1}, 639, 349, 500, 288, false},
      {"CGA 640 x 200", {adapter::kCga, 4}, 639, 199, 500, 144, true},
      {"Hercules 720 x 348", {adapter::kHercMono, 0}, 719, 347, 500, 288, true},
      // A narrow plot area: ticks at 0, 50, 100 and 150 but none at its right end, 180, and
      // numbers at 0 and 100 only.
      {"CGA 320 x 200", {adapter::kCga, 1}, 319, 199, 180, 144, true},
      {"AT&T 640 x 400", {adapter::kAtt400, 5}, 639, 399, 500, 336, true},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = c.width;
    const int h = c.height;
    PlotBench bench(c.display);
    bench.SetRanges(0, 2 * w, 0, 2 * h);
    if (c.labels) bench.SetLabels("Yield", "Dose (mg)", "Response");
    struct Case {
      int x, y1, y2, y3;
    };
    const Case data[] = {
        {0, 0, 0, 0},                          // every marker on the corner of the axes
        {2 * w, 2 * h, 2 * h - 3, 2 * h + 1},  // top right; the third value is above the range
        {w + 1, h + 1, 37, -1},                // the third value is below the range
        {-1, 10, 10, 10},                      // left of the range: the whole case is left out
        {2 * w + 1, 10, 10, 10},               // right of the range: likewise
        {123, 77, 201, 5},
    };
    for (const Case& d : data)
      bench.AddCase({double(d.x), double(d.y1), double(d.y2), double(d.y3)});
    bench.Draw();

    ExpectedPlot expected;
    const int frame_right = c.max_x - 4;
    const int frame_bottom = c.max_y - 4;
    expected.HorizontalLine(4, frame_right, 4);
    expected.HorizontalLine(4, frame_right, frame_bottom);
    expected.VerticalLine(4, 4, frame_bottom);
    expected.VerticalLine(frame_right, 4, frame_bottom);
    // Plot area on the screen: (100, 20) to (100 + W, 20 + H).
    const int left = 100;
    const int top = 20;
    const int right = 100 + w;
    const int bottom = 20 + h;
    expected.HorizontalLine(left, right, bottom);
    expected.VerticalLine(left, top, bottom);
    for (int offset = 0; offset <= w; offset += 50) {
      expected.VerticalLine(left + offset, bottom, bottom + 4);
      if (offset % 100 == 0) expected.Text(left + offset - 44, bottom + 6, FixedNumber(2 * offset));
    }
    for (int offset = 0; offset <= h; offset += 24) {
      expected.HorizontalLine(left - 6, left, bottom - offset);
      expected.Text(20, bottom - offset - 4, FixedNumber(2 * offset));
    }
    if (c.labels) {
      expected.Text(4 + (96 + w) / 2 - 8 * 4, 8, "Response");
      expected.Text(4 + 96 + w / 2 - 8 * 4, bottom + 16, "Dose (mg)");
      const std::string vertical = "Yield";
      for (int k = 1; k <= 5; ++k) {
        expected.Text(8, top + h / 2 - 8 * 2 + 8 * k,
                      vertical.substr(static_cast<std::size_t>(k - 1), 1));
      }
    }
    for (const Case& d : data) {
      if (d.x < 0 || d.x > 2 * w) continue;
      const int x = left + d.x / 2;
      const auto mark = [&](const std::vector<std::pair<int, int>>& shape, int y) {
        if (y < 0 || y > 2 * h) return;
        expected.Marker(shape, x, top + (2 * h - y) / 2, left, top, right, bottom);
      };
      mark(kPlusShape, d.y1);
      mark(kCrossShape, d.y2);
      mark(kDiamondShape, d.y3);
    }

    const PointSet actual = plot_test::InkedPixels(bench.pc.machine.framebuffer);
    EXPECT_EQ(actual, expected.pixels()) << Difference(expected.pixels(), actual);
    EXPECT_EQ(bench.finished, 1);
    EXPECT_EQ(bench.finish_viewport.left, 4);
    EXPECT_EQ(bench.finish_viewport.top, 4);
    EXPECT_EQ(bench.finish_viewport.right, frame_right);
    EXPECT_EQ(bench.finish_viewport.bottom, frame_bottom);
  }
}

TEST(DrawScatterPlotTest, CornerMarkersAreCutAtThePlotArea) {
  PlotBench bench({adapter::kVga, 2});
  bench.SetRanges(0, 500, 0, 408);
  bench.settings.YCount = 1;
  bench.AddCase({0, 0});
  bench.Draw();
  // Screen x 96 to 104, y 424 to 432 around the axes' corner at (100, 428): the axis, the
  // vertical tick to the left, the horizontal tick below, and the plus's upper right quarter.
  const std::vector<std::string> expected = {
      "....#....",  //
      "....#....",  //
      "....#....",  //
      "....#....",  //
      "#########",  //
      "....#....",  //
      "....#....",  //
      "....#....",  //
      "....#....",
  };
  EXPECT_EQ(plot_test::PictureOf(bench.pc.machine.framebuffer, 96, 424, 9, 9), expected);
}

TEST(DrawScatterPlotTest, NotesEachTextWholeAndEachMarkerBesideThePixels) {
  PlotBench bench({adapter::kVga, 2});
  bench.SetRanges(0, 1000, 0, 816);
  bench.SetLabels("Yield", "Dose (mg)", "Response");
  bench.AddCase({100, 50, 60, 70});
  bench.AddCase({1200, 50, 60, 70});  // out of range: no marks
  bench.Draw();
  const pc::GraphicsHints& hints = bench.pc.machine.framebuffer.hints;
  // Title, horizontal label, vertical label, then six horizontal and eighteen vertical
  // numbers, each drawn a character at a time and noted as one text.
  ASSERT_EQ(hints.texts.size(), 3u + 6u + 18u);
  const auto text_is = [&](std::size_t i, int x, int y, pc::TextDirection direction,
                           const std::string& text) {
    const pc::TextHint& hint = hints.texts[i];
    EXPECT_EQ(hint.x, x) << i;
    EXPECT_EQ(hint.y, y) << i;
    EXPECT_EQ(hint.direction, direction) << i;
    EXPECT_EQ(hint.text, text) << i;
    EXPECT_EQ(hint.colour, 15) << i;
  };
  constexpr auto kAcross = pc::TextDirection::kHorizontal;
  text_is(0, 270, 8, kAcross, "Response");
  text_is(1, 318, 444, kAcross, "Dose (mg)");
  text_is(2, 8, 216, pc::TextDirection::kVertical, "Yield");
  text_is(3, 56, 434, kAcross, FixedNumber(0));
  text_is(8, 556, 434, kAcross, FixedNumber(1000));
  text_is(9, 20, 424, kAcross, FixedNumber(0));
  text_is(26, 20, 16, kAcross, FixedNumber(816));
  const std::vector<pc::MarkHint> marks = {
      {pc::MarkShape::kPlus, 150, 403, 2, 2, 15, 27},
      {pc::MarkShape::kCross, 150, 398, 2, 2, 15, 28},
      {pc::MarkShape::kDiamond, 150, 393, 2, 2, 15, 29},
  };
  EXPECT_EQ(hints.marks, marks);
}

struct FormCase {
  const char* name;
  double x_low, x_high, y_low, y_high;
  std::string horizontal_first, horizontal_second, vertical_first, vertical_second;
};

TEST(DrawScatterPlotTest, NumberFormOfEachAxisFollowsItsRangeEnds) {
  const FormCase cases[] = {
      {"large horizontal end", 0, 2.0e4, 0, 408, " 0.00E+00", " 4.00E+03", "    0.000",
       "   24.000"},
      {"just below 10000", 0, 9999, 0, 408, "    0.000", " 1999.800", "    0.000", "   24.000"},
      {"tiny vertical range", 0, 500, -0.00005, 0.00005, "    0.000", "  100.000", "-5.00E-05",
       "-4.41E-05"},
      {"zero does not count", 0, 500, 0, 0.5, "    0.000", "  100.000", "    0.000", "    0.029"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotBench bench({adapter::kVga, 2});
    bench.SetRanges(c.x_low, c.x_high, c.y_low, c.y_high);
    bench.Draw();
    const pc::Framebuffer& screen = bench.pc.machine.framebuffer;
    // Horizontal numbers at screen (56 + offset, 434), vertical ones at (20, 424 - offset).
    EXPECT_EQ(ReadText(screen, 56, 434, 9), c.horizontal_first);
    EXPECT_EQ(ReadText(screen, 156, 434, 9), c.horizontal_second);
    EXPECT_EQ(ReadText(screen, 20, 424, 9), c.vertical_first);
    EXPECT_EQ(ReadText(screen, 20, 400, 9), c.vertical_second);
  }
}

TEST(DrawScatterPlotTest, LongVerticalLabelLosesCharactersOutsideTheOuterWindow) {
  PlotBench bench({adapter::kCga, 4});
  bench.SetRanges(0, 1, 0, 1);
  const std::string label = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  bench.SetLabels(label, "", "");
  bench.Draw();
  // Character k would have its top at screen y 20 + 72 - 120 + 8k = 8k - 28.
  for (int k = 1; k <= 30; ++k) {
    const int y = 8 * k - 28;
    if (k <= 3 || k >= 28) {
      for (int row = std::max(y, 0); row < std::min(y + 8, 200); ++row) {
        for (int x = 8; x < 16; ++x) {
          EXPECT_EQ(bench.pc.machine.framebuffer.at(x, row), 0) << "character " << k;
        }
      }
    } else {
      // The frame's top row (y 4) and bottom row (y 195) cross the fourth and the 27th
      // characters; every other row of each cell is the glyph's.
      const pc::GlyphBits& glyph =
          pc::GlyphFor(static_cast<unsigned char>(label[static_cast<std::size_t>(k - 1)]));
      for (int row = 0; row < 8; ++row) {
        if (y + row == 4 || y + row == 195) continue;
        for (int column = 0; column < 8; ++column) {
          const bool ink = (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
          EXPECT_EQ(bench.pc.machine.framebuffer.at(8 + column, y + row) != 0, ink)
              << "character " << k << " row " << row << " column " << column;
        }
      }
    }
  }
}

TEST(DrawScatterPlotTest, EqualRangeEndsStillPlot) {
  PlotBench bench({adapter::kVga, 2});
  bench.SetRanges(5, 5, 0, 0);
  bench.settings.YCount = 1;
  bench.AddCase({5, 0});
  bench.Draw();
  EXPECT_EQ(bench.finished, 1);
  const pc::Framebuffer& screen = bench.pc.machine.framebuffer;
  EXPECT_EQ(ReadText(screen, 56, 434, 9), "    4.950");
  EXPECT_EQ(ReadText(screen, 556, 434, 9), "    5.050");
  EXPECT_EQ(ReadText(screen, 20, 424, 9), "   -1.000");
  // The one point lies in the middle of the plot area, within a pixel of (350, 224).
  int inked_near_centre = 0;
  for (int y = 220; y <= 228; ++y) {
    for (int x = 346; x <= 354; ++x) inked_near_centre += screen.at(x, y) != 0;
  }
  EXPECT_EQ(inked_near_centre, 9) << "the plus";
}

TEST(WidenEqualRangeTest, OnlyEqualEndsAreWidened) {
  struct Case {
    double low, high, widened_low, widened_high;
  };
  const Case cases[] = {
      {5, 5, 4.95, 5.05}, {-200, -200, -202, -198}, {0, 0, -1, 1}, {1, 2, 1, 2}, {3, -3, 3, -3},
  };
  for (const Case& c : cases) {
    double low = c.low;
    double high = c.high;
    WidenEqualRange(low, high);
    EXPECT_DOUBLE_EQ(low, c.widened_low) << c.low;
    EXPECT_DOUBLE_EQ(high, c.widened_high) << c.high;
  }
}

TEST(DrawPlotFrameTest, LeavesThePlotWindowSelected) {
  PlotBench bench({adapter::kEga, 1});
  bench.SetRanges(0, 1, 0, 1);
  PlotRun run{bench.pc.services(), bench.pc.state, bench.windows, bench.data, bench.settings};
  DrawPlotFrame(run);
  const ViewPortSettings view = bench.pc.graphics.GetViewSettings();
  EXPECT_EQ(view.left, 100);
  EXPECT_EQ(view.top, 20);
  EXPECT_EQ(view.right, 600);
  EXPECT_EQ(view.bottom, 308);
  EXPECT_TRUE(view.clip);
}

}  // namespace
}  // namespace plot
