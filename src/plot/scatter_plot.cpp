/*
 * Draws a scatter plot: frame, texts and axes first, then a mark for each data value in range.
 * DrawPlotFrame starts graphics, sets up an outer window for the texts and axes and a plot window
 * for the marks, and leaves the plot window selected for DrawPoints. DrawScatterPlot runs both,
 * selects the outer window again and calls finish_output on the completed picture. Both stages
 * take their ranges from RangesOf, so the axis numbers and the marks agree.
 */
#include "plot/scatter_plot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "plot/markers.h"
#include "plot/tick_label.h"

namespace plot {
namespace {

constexpr int kHorizontalTickStep = 50;
constexpr int kHorizontalNumberStep = 100;
constexpr int kVerticalTickStep = 24;
constexpr int kHorizontalTickLength = 4;
constexpr int kVerticalTickLength = 6;
constexpr int kCharacterWidth = 8;

// The two ranges the run plots, made safe to plot.
struct Ranges {
  double x_low;
  double x_high;
  double y_low;
  double y_high;
};

// Widens copies, so the settings keep the limits as they were entered.
Ranges RangesOf(const records::PlotSettings& settings) {
  Ranges ranges{settings.HorizontalLow, settings.HorizontalHigh, settings.VerticalLow,
                settings.VerticalHigh};
  WidenEqualRange(ranges.x_low, ranges.x_high);
  WidenEqualRange(ranges.y_low, ranges.y_high);
  return ranges;
}

// The first `length` characters of a label, as many as it has.
std::string_view LabelText(const std::string& text, int length) {
  // A negative length becomes 0 before the cast, which would otherwise turn it into a huge count;
  // substr itself stops at the end of the text.
  return std::string_view(text).substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// Variable numbers count from 1, so 0 selects nothing. DrawPoints checks this before it indexes
// the data.
bool IsVariable(int variable) { return variable >= 1 && variable <= records::kMaxVariables; }

void DrawTexts(PlotRun& run, int plot_right, int plot_bottom) {
  Graphics& graphics = run.services.graphics;
  const records::PlotSettings& settings = run.settings;
  const int width = run.state.plot_width;
  const int height = run.state.plot_height;

  const std::string_view title = LabelText(settings.Title, settings.TitleLength);
  const int title_length = static_cast<int>(title.size());
  // Halving the length in whole characters keeps the offset a multiple of 8: an 11-character title
  // starts 40 pixels left of the middle and ends 48 right of it. The title is centred between the
  // outer window's left edge and the plot's right edge, the horizontal label below on the plot
  // area itself.
  graphics.OutTextXY(plot_right / 2 - kCharacterWidth * (title_length / 2), 4, title);

  const std::string_view horizontal =
      LabelText(settings.HorizontalLabel, settings.HorizontalLabelLength);
  const int horizontal_length = static_cast<int>(horizontal.size());
  graphics.OutTextXY(kPlotLeft + width / 2 - kCharacterWidth * (horizontal_length / 2),
                     plot_bottom + 16, horizontal);

  // The vertical label is a column of upright characters, read top to bottom.
  const std::string_view vertical = LabelText(settings.VerticalLabel, settings.VerticalLabelLength);
  const int vertical_length = static_cast<int>(vertical.size());
  // Each character goes 8 pixels below the one before, which lets OutTextXY continue its text hint
  // as a column. With 5 characters the tops run from 8 pixels above the plot's middle to 24 below
  // it.
  for (int k = 1; k <= vertical_length; ++k) {
    graphics.OutTextXY(
        4, kPlotTop + height / 2 - kCharacterWidth * (vertical_length / 2) + kCharacterWidth * k,
        vertical.substr(static_cast<std::size_t>(k - 1), 1));
  }
}

void DrawAxes(PlotRun& run, const Ranges& ranges, int plot_right, int plot_bottom) {
  Graphics& graphics = run.services.graphics;
  const int width = run.state.plot_width;
  const int height = run.state.plot_height;
  // Data units per pixel, used to turn a tick's pixel offset into its number: a range of 0 to 1000
  // over 500 pixels gives 2, so the tick at offset 100 reads 200.
  const double dx = (ranges.x_high - ranges.x_low) / width;
  const double dy = (ranges.y_high - ranges.y_low) / height;
  // All numbers of one axis share one form, chosen from the range ends alone.
  const bool horizontal_exponent =
      CallsForExponent(ranges.x_low) || CallsForExponent(ranges.x_high);
  const bool vertical_exponent = CallsForExponent(ranges.y_low) || CallsForExponent(ranges.y_high);

  graphics.Line(kPlotLeft, plot_bottom, plot_right, plot_bottom);
  graphics.Line(kPlotLeft, plot_bottom, kPlotLeft, kPlotTop);

  // Ticks have a fixed pixel spacing and every second one gets a number. A width of 180 gives
  // ticks at 0, 50, 100 and 150, with numbers at 0 and 100.
  for (int offset = 0; kPlotLeft + offset <= plot_right; offset += kHorizontalTickStep) {
    const int x = kPlotLeft + offset;
    graphics.Line(x, plot_bottom, x, plot_bottom + kHorizontalTickLength);
    if (offset % kHorizontalNumberStep == 0) {
      DrawTickLabel(graphics, static_cast<std::int16_t>(x - 44),
                    static_cast<std::int16_t>(plot_bottom + 6), ranges.x_low + offset * dx,
                    horizontal_exponent);
    }
  }
  // Climbs from the bottom edge, so y falls as the value rises. The plot heights in use are
  // multiples of 24, which puts the last tick exactly on the top edge: 144 rows give 7 ticks.
  for (int offset = 0; plot_bottom - offset >= kPlotTop; offset += kVerticalTickStep) {
    const int y = plot_bottom - offset;
    graphics.Line(kPlotLeft, y, kPlotLeft - kVerticalTickLength, y);
    DrawTickLabel(graphics, static_cast<std::int16_t>(kPlotLeft - 80),
                  static_cast<std::int16_t>(y - 4), ranges.y_low + offset * dy, vertical_exponent);
  }
}

// Needs the plot window selected, and the same ranges its world was defined with. Without a valid
// X variable the frame stays empty.
void DrawPoints(PlotRun& run, const Ranges& ranges) {
  Graphics& graphics = run.services.graphics;
  const records::DataMatrix& data = run.data;
  const records::PlotSettings& settings = run.settings;
  if (!IsVariable(settings.XVariable)) return;
  const int case_count = std::clamp<int>(data.CaseCount, 0, records::kMaxCases);
  // Element 0 of YVariables is not used, so the highest usable position is one less than its size.
  const int y_count =
      std::clamp<int>(settings.YCount, 0, static_cast<int>(settings.YVariables.size()) - 1);
  for (int c = 1; c <= case_count; ++c) {
    const double x = data.at(c, settings.XVariable);
    // Outside the horizontal range the whole case is left out.
    if (!(x >= ranges.x_low && x <= ranges.x_high)) continue;
    const std::int16_t px = MapX(run.windows, x);
    for (int j = 1; j <= y_count; ++j) {
      const int variable = settings.YVariables[static_cast<std::size_t>(j)];
      // The marker follows the position in the list, not the variable number, so a skipped entry
      // does not shift the markers of later ones.
      const MarkerFunction marker = MarkerForPosition(j);
      if (!IsVariable(variable) || marker == nullptr) continue;
      const double y = data.at(c, variable);
      // The negated test also drops a NaN, for which both comparisons are false; the x test above
      // works the same way. Here only this mark is left out, not the case.
      if (!(y >= ranges.y_low && y <= ranges.y_high)) continue;
      marker(graphics, px, MapY(run.windows, y), kMarkerSize);
    }
  }
}

}  // namespace

// Gives a range of no extent some width, so that the axis scale is not zero; unequal ends stay as
// they are. 50 to 50 becomes 49.5 to 50.5, and 0 to 0, where a percentage would add nothing,
// becomes -1 to 1.
void WidenEqualRange(double& low, double& high) {
  if (low != high) return;
  if (low == 0) {
    low = -1;
    high = 1;
    return;
  }
  // The absolute value keeps low below high for negative values: -200 becomes -202 to -198.
  const double margin = std::fabs(low) / 100;
  const double value = low;
  low = value - margin;
  high = value + margin;
}

void DrawPlotFrame(PlotRun& run) {
  // Must come first: it fills in the plot size and screen limits read below.
  StartGraphics(run.services, run.state);
  Graphics& graphics = run.services.graphics;
  graphics.SetTextStyle(kDefaultFont, kHorizontalDirection, 1);
  graphics.SetLineStyle(kSolidLine, 0, kNormalWidth);

  const GraphicsState& state = run.state;
  const int width = state.plot_width;
  const int height = state.plot_height;
  const auto as_device = [](int value) { return static_cast<std::int16_t>(value); };
  DefineViewport(run.windows, kOuterWindow, kOuterMargin, kOuterMargin,
                 as_device(state.max_x - kOuterMargin), as_device(state.max_y - kOuterMargin));
  // Window corners are screen coordinates and so include the outer margin. Texts and axes are
  // drawn relative to the outer window and use kPlotLeft and kPlotTop alone.
  DefineViewport(run.windows, kPlotWindow, as_device(kOuterMargin + kPlotLeft),
                 as_device(kOuterMargin + kPlotTop), as_device(kOuterMargin + kPlotLeft + width),
                 as_device(kOuterMargin + kPlotTop + height));
  DefineWorld(run.windows, kOuterWindow, 0, 0, 100, 100);
  SelectWindow(run.windows, graphics, kOuterWindow);
  FrameWindow(run.windows, graphics);

  const Ranges ranges = RangesOf(run.settings);
  // The high y value is paired with the window's top edge, so larger values plot higher.
  DefineWorld(run.windows, kPlotWindow, ranges.x_low, ranges.y_high, ranges.x_high, ranges.y_low);

  const int plot_right = kPlotLeft + width;
  const int plot_bottom = kPlotTop + height;
  // Drawn while the outer window is still selected, because labels and ticks lie outside the plot
  // area.
  DrawTexts(run, plot_right, plot_bottom);
  DrawAxes(run, ranges, plot_right, plot_bottom);

  SelectWindow(run.windows, graphics, kPlotWindow);
}

void DrawScatterPlot(PlotRun& run, const std::function<void()>& finish_output) {
  DrawPlotFrame(run);
  DrawPoints(run, RangesOf(run.settings));
  SelectWindow(run.windows, run.services.graphics, kOuterWindow);
  finish_output();
}

}  // namespace plot
