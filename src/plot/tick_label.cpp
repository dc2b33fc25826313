#include "plot/tick_label.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace plot {
namespace {

// "d.ddde±x" with its last digit one higher, or empty when that digit is a 9 (the carry
// gives no shorter form than the next precision does).
std::string NextUpInLastDigit(const std::string& written, std::size_t e) {
  if (e == 0 || written[e - 1] == '9') return {};
  std::string up = written;
  ++up[e - 1];
  return up;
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

// The shortest decimal that reads back as |value|, and of those the nearest: the fewest
// significant digits whose correctly rounded form (printf's %.Ne) reads back exactly. Where
// the value is a power of two the doubles below it lie closer than those above, so a
// rounding that misses may have a neighbour one unit up that reads back: that one is tried
// too. Written with printf and strtod rather than std::to_chars, which not every C++
// library has for double; the digits are the same.
Decimal ShortestDecimal(double value) {
  Decimal decimal;
  if (value == 0 || !std::isfinite(value)) return decimal;
  const double magnitude = std::fabs(value);
  // The form that reads back at `precision` digits after the first, or empty. Once one
  // precision has such a form every higher one has (the same digits and a 0), so the fewest
  // are found by halving: 17 significant digits always read back.
  const auto reading_back = [magnitude](int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
    std::string written(text);
    if (std::strtod(written.c_str(), nullptr) == magnitude) return written;
    written = NextUpInLastDigit(written, written.find('e'));
    if (!written.empty() && std::strtod(written.c_str(), nullptr) == magnitude) return written;
    return std::string();
  };
  int low = 0;
  int high = 16;
  std::string written = reading_back(high);
  while (low < high) {
    const int middle = (low + high) / 2;
    std::string candidate = reading_back(middle);
    if (candidate.empty()) {
      low = middle + 1;
    } else {
      high = middle;
      written = std::move(candidate);
    }
  }
  const std::size_t e = written.find('e');
  for (const char c : std::string_view(written).substr(0, e)) {
    if (c != '.') decimal.digits.push_back(c);
  }
  decimal.point = std::atoi(written.c_str() + e + 1) + 1;
  // printf keeps trailing zeros that the shortest form has not.
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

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
