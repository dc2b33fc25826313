#pragma once

#include <cstdint>

#include "plot/graphics.h"

namespace plot {

// Marker symbols of line segments around the centre (x, y) with size s, in the current
// viewport's coordinates and drawing colour. At s = 2 each fits a 5 x 5 square, the star
// a 7 x 5 one. Each notes its shape beside the pixels, for hosts that show marks as
// characters.
void DrawPlus(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s);
void DrawCross(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s);
void DrawDiamond(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s);
void DrawStar(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s);
void DrawFork(Graphics& graphics, std::int16_t x, std::int16_t y, std::int16_t s);

using MarkerFunction = void (*)(Graphics&, std::int16_t, std::int16_t, std::int16_t);
// The marker of position 1 to 5 in the Y variable list: plus, cross, diamond, star, fork;
// nullptr for any other position.
MarkerFunction MarkerForPosition(int position);

}  // namespace plot
