#include "app/number_syntax.h"

#include <array>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr int kMaxExponent = 63;
constexpr int kMinPower = -74;
constexpr int kMaxPower = 38;
// A 64-bit whole number holds 19 decimal digits; the digits after them change the value by
// less than one part in 10^18, far below the 11 digits a real must keep.
constexpr int kKeptDigits = 19;
// Counts beyond this are already far outside every bound, so counting stops growing there.
constexpr std::int64_t kCountCap = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads decimal digits, or "$" and hexadecimal digits, from `text` at `pos`; the value is held
// at `cap`. Answers nothing when no digit follows.
std::optional<std::int64_t> ReadUnsigned(std::string_view text, std::size_t& pos,
                                         std::int64_t cap) {
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  const std::size_t first = pos;
  std::int64_t value = 0;
  while (pos < text.size()) {
    const int digit =
        base == 16 ? HexValue(text[pos]) : (IsDigit(text[pos]) ? text[pos] - '0' : -1);
    if (digit < 0) break;
    value = value > (cap - digit) / base ? cap : value * base + digit;
    ++pos;
  }
  if (pos == first) return std::nullopt;
  return value;
}

bool ReadSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return text[pos++] == '-';
  return false;
}

// 10^0 to 10^27 are exact in a long double (5^27 fits its 64-bit mantissa).
constexpr int kExactPowers = 28;
constexpr auto kPowersOfTen = [] {
  std::array<long double, kExactPowers> powers{};
  long double power = 1.0L;
  for (long double& entry : powers) {
    entry = power;
    power *= 10.0L;
  }
  return powers;
}();

long double PowerOfTen(std::int64_t power) {
  if (power < kExactPowers) return kPowersOfTen[static_cast<std::size_t>(power)];
  // Far beyond the long double range either way; the caller only compares the result.
  if (power > 5000) return std::numeric_limits<long double>::infinity();
  return std::pow(10.0L, static_cast<long double>(power));
}

}  // namespace

std::optional<double> ParseReal(std::string_view item) {
  std::size_t pos = 0;
  const bool negative = ReadSign(item, pos);

  std::uint64_t mantissa = 0;
  int kept_digits = 0;
  std::int64_t dropped_digits = 0;
  std::int64_t fraction_digits = 0;
  bool round_up = false;
  bool mantissa_seen = false;
  const auto take_digit = [&](char c) {
    const int digit = c - '0';
    if (kept_digits == 0 && digit == 0) return;  // leading zeros carry no value
    if (kept_digits < kKeptDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
      ++kept_digits;
    } else {
      if (dropped_digits == 0) round_up = digit >= 5;
      if (dropped_digits < kCountCap) ++dropped_digits;
    }
  };

  while (pos < item.size() && IsDigit(item[pos])) {
    take_digit(item[pos++]);
    mantissa_seen = true;
  }
  if (pos < item.size() && item[pos] == '.') {
    ++pos;
    mantissa_seen = true;
    while (pos < item.size() && IsDigit(item[pos])) {
      take_digit(item[pos++]);
      if (fraction_digits < kCountCap) ++fraction_digits;
    }
  }
  if (!mantissa_seen) return std::nullopt;

  std::int64_t exponent = 0;
  if (pos < item.size() && (item[pos] == 'E' || item[pos] == 'e')) {
    ++pos;
    const bool negative_exponent = ReadSign(item, pos);
    const auto magnitude = ReadUnsigned(item, pos, kCountCap);
    if (!magnitude) return std::nullopt;
    exponent = negative_exponent ? -*magnitude : *magnitude;
  }
  if (pos != item.size()) return std::nullopt;
  if (exponent < -kMaxExponent || exponent > kMaxExponent) return std::nullopt;
  const std::int64_t power = exponent - fraction_digits;
  if (power < kMinPower || power > kMaxPower) return std::nullopt;
  if (mantissa == 0) return 0.0;

  if (round_up) ++mantissa;  // at most 10^19, still inside 64 bits
  const std::int64_t scale = power + dropped_digits;
  long double value = static_cast<long double>(mantissa);
  // Dividing by an exact power of ten rounds once, where multiplying by a rounded 10^-n would
  // round twice.
  value = scale >= 0 ? value * PowerOfTen(scale) : value / PowerOfTen(-scale);
  if (!(value <= static_cast<long double>(kLargestReal))) return std::nullopt;
  if (value < static_cast<long double>(kSmallestReal)) return 0.0;
  const double result = static_cast<double>(value);
  return negative ? -result : result;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view item) {
  std::size_t pos = 0;
  const bool negative = ReadSign(item, pos);
  const auto magnitude = ReadUnsigned(item, pos, std::numeric_limits<std::int64_t>::max());
  if (!magnitude || pos != item.size()) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

std::int16_t SaturateToInt16(std::int64_t value) {
  if (value > std::numeric_limits<std::int16_t>::max()) {
    return std::numeric_limits<std::int16_t>::max();
  }
  if (value < std::numeric_limits<std::int16_t>::min()) {
    return std::numeric_limits<std::int16_t>::min();
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace app
