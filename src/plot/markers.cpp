/*
 * Draws the plot's marks as short line segments and maps a position in the Y variable list to its
 * drawing function. Each drawing function notes its shape and reach first, then draws lines with
 * both end points included, so a stroke from -s to +s covers 2s + 1 pixels.
 */
#include "plot/markers.h"

namespace plot {

void DrawPlus(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s) {
  graphics.NoteMark(pc::MarkShape::kPlus, x, y, s, s);
  graphics.Line(x - s, y, x + s, y);
  graphics.Line(x, y - s, x, y + s);
}

void DrawCross(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s) {
  graphics.NoteMark(pc::MarkShape::kCross, x, y, s, s);
  graphics.Line(x + s, y + s, x - s, y - s);
  graphics.Line(x - s, y + s, x + s, y - s);
}

void DrawDiamond(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s) {
  graphics.NoteMark(pc::MarkShape::kDiamond, x, y, s, s);
  graphics.Line(x - s, y, x, y + s);
  graphics.Line(x, y + s, x + s, y);
  graphics.Line(x - s, y, x, y - s);
  graphics.Line(x, y - s, x + s, y);
}

void DrawStar(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s) {
  // The horizontal stroke runs one pixel past the diagonals at either end, hence the wider reach
  // across.
  graphics.NoteMark(pc::MarkShape::kStar, x, y, s + 1, s);
  graphics.Line(x - s, y + s, x + s, y - s);
  graphics.Line(x - s, y - s, x + s, y + s);
  graphics.Line(x - s - 1, y, x + s + 1, y);
}

// With y downward, the two arms point up and the stem down.
void DrawFork(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s) {
  graphics.NoteMark(pc::MarkShape::kFork, x, y, s, s);
  graphics.Line(x, y, x + s, y - s);
  graphics.Line(x, y, x - s, y - s);
  graphics.Line(x, y, x, y + s);
}

MarkerFunction MarkerForPosition(int position) {
  switch (position) {
    case 1:
      return DrawPlus;
    case 2:
      return DrawCross;
    case 3:
      return DrawDiamond;
    case 4:
      return DrawStar;
    case 5:
      return DrawFork;
    default:
      return nullptr;
  }
}

}  // namespace plot
