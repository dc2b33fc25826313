#pragma once

#include <cstdint>
#include <string>

#include "plot/graphics.h"

namespace plot {

// The characters of a tick number that are drawn; a longer text loses its end.
constexpr int kTickLabelLength = 9;

// A non-negative decimal number: digits d1 d2 ... dn with the point after `point` of them
// (point may be 0, negative, or beyond the digits). No digits means zero.
struct Decimal {
  std::string digits;
  int point = 0;
};

// The shortest decimal that reads back as |value| (the nearest of them where there are
// several): what the tick labels round. No digits for 0, infinities and NaN.
Decimal ShortestDecimal(double value);

// A tick number as text. Fixed form: three decimals, right-aligned in nine characters
// ("    0.500", "  -12.250"). Exponent form: sign or blank, d.dd, E, sign and two digits
// (" 2.50E+04"). Digits are rounded to the nearest, halves away from zero, on the shortest
// decimal that reads back as the value, so 0.0005 is taken as the half it was written as.
std::string FormatTickLabel(double value, bool exponent);

// Whether a range end asks for exponent form on its axis: it is not 0 and its magnitude is
// at most 0.0001 or at least 10000.
bool CallsForExponent(double range_end);

// Draws the first nine characters of the formatted value, one 8-pixel cell each, from
// (x, y) in the current viewport.
void DrawTickLabel(Graphics& graphics, std::int16_t x, std::int16_t y, double value, bool exponent);

}  // namespace plot
