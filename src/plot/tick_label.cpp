#include "plot/tick_label.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace plot {
namespace {

// A non-negative decimal number: digits d1 d2 ... dn with the point after `point` of them
// (point may be 0, negative, or beyond the digits). No digits means zero.
struct Decimal {
  std::string digits;
  int point = 0;
};

// The shortest decimal that reads back as |value|.
Decimal ShortestDecimal(double value) {
  Decimal decimal;
  if (value == 0 || !std::isfinite(value)) return decimal;
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  if (error != std::errc{}) return decimal;
  const std::string_view written(text, static_cast<std::size_t>(end - text));
  const std::size_t e = written.find('e');
  for (const char c : written.substr(0, e)) {
    if (c != '.') decimal.digits.push_back(c);
  }
  int exponent = 0;
  std::from_chars(written.data() + e + 1 + (written[e + 1] == '+' ? 1 : 0),
                  written.data() + written.size(), exponent);
  decimal.point = exponent + 1;
  return decimal;
}

// Keeps the first `keep` digits, rounding the rest away: a dropped part from 5 on carries
// into the kept digits (a half goes away from zero). A carry out of the first digit adds a
// digit in front.
Decimal RoundToDigits(const Decimal& number, int keep) {
  if (keep < 0 || number.digits.empty()) return {};
  if (static_cast<std::size_t>(keep) >= number.digits.size()) {
    Decimal padded = number;
    padded.digits.resize(static_cast<std::size_t>(keep), '0');
    return padded;
  }
  Decimal rounded{number.digits.substr(0, static_cast<std::size_t>(keep)), number.point};
  if (number.digits[static_cast<std::size_t>(keep)] < '5') return rounded;
  int i = keep - 1;
  for (; i >= 0; --i) {
    char& digit = rounded.digits[static_cast<std::size_t>(i)];
    if (digit != '9') {
      ++digit;
      break;
    }
    digit = '0';
  }
  if (i < 0) {
    rounded.digits.insert(rounded.digits.begin(), '1');
    ++rounded.point;
  }
  return rounded;
}

// The digit at `position` counted from the point (0 is the first digit before it, -1 the first
// after it); 0 outside the digits.
char DigitAt(const Decimal& number, int position) {
  const int index = number.point - 1 - position;
  if (index < 0 || index >= static_cast<int>(number.digits.size())) return '0';
  return number.digits[static_cast<std::size_t>(index)];
}

std::string FixedForm(double value) {
  constexpr int kDecimals = 3;
  const Decimal exact = ShortestDecimal(value);
  const Decimal rounded = RoundToDigits(exact, exact.point + kDecimals);
  std::string text;
  if (value < 0) text.push_back('-');
  for (int position = std::max(rounded.point, 1) - 1; position >= 0; --position) {
    text.push_back(DigitAt(rounded, position));
  }
  text.push_back('.');
  for (int position = -1; position >= -kDecimals; --position) {
    text.push_back(DigitAt(rounded, position));
  }
  if (text.size() < static_cast<std::size_t>(kTickLabelLength)) {
    text.insert(0, static_cast<std::size_t>(kTickLabelLength) - text.size(), ' ');
  }
  return text;
}

std::string ExponentForm(double value) {
  constexpr int kSignificant = 3;
  const Decimal rounded = RoundToDigits(ShortestDecimal(value), kSignificant);
  std::string text(1, value < 0 ? '-' : ' ');
  const bool zero = rounded.digits.empty();
  text.push_back(zero ? '0' : rounded.digits[0]);
  text.push_back('.');
  text.push_back(zero ? '0' : rounded.digits[1]);
  text.push_back(zero ? '0' : rounded.digits[2]);
  const int exponent = zero ? 0 : rounded.point - 1;
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  const std::string exponent_digits = std::to_string(std::abs(exponent));
  if (exponent_digits.size() < 2) text.push_back('0');
  text += exponent_digits;
  return text;
}

}  // namespace

std::string FormatTickLabel(double value, bool exponent) {
  return exponent ? ExponentForm(value) : FixedForm(value);
}

bool CallsForExponent(double range_end) {
  if (range_end == 0) return false;
  const double magnitude = std::fabs(range_end);
  return magnitude <= 0.0001 || magnitude >= 10000;
}

void DrawTickLabel(Graphics& graphics, std::int16_t x, std::int16_t y, double value,
                   bool exponent) {
  const std::string text = FormatTickLabel(value, exponent);
  for (int i = 0; i < kTickLabelLength && i < static_cast<int>(text.size()); ++i) {
    graphics.OutTextXY(x + 8 * i, y, std::string_view(text).substr(static_cast<std::size_t>(i), 1));
  }
}

}  // namespace plot
