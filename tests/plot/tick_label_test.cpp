/*
 * Checks number labels from digits to pixels: the shortest decimal of a double, its rounding into
 * fixed or exponent form, the choice between those forms, and the drawing. Formatting and form
 * choice are compared with written-out cases, while the digits are compared with std::to_chars
 * over a large set of values. The drawing test reads its labels back from the framebuffer through
 * the bitmap font.
 */
#include "plot/tick_label.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "plot_support.h"

namespace plot {
namespace {

struct LabelCase {
  const char* name;
  double value;
  bool exponent;
  const char* text;
};

TEST(FormatTickLabelTest, FixedAndExponentForms) {
  // Fixed form has three decimals, exponent form two, both padded on the left to nine characters.
  // Ties go away from zero: 0.0625 gives 0.063, where rounding half to even would give 0.062. A
  // carry can lengthen the number or raise the exponent: 99950 is 9.995E+04, which rounds up to
  // 1.00E+05. Text longer than nine characters is returned whole.
  const LabelCase cases[] = {
      {"zero", 0, false, "    0.000"},
      {"below one", 0.5, false, "    0.500"},
      {"half of the last digit", 0.0005, false, "    0.001"},
      {"binary tie goes away from zero", 0.0625, false, "    0.063"},
      {"negative tie", -0.0625, false, "   -0.063"},
      {"written half below its binary value", 2.0005, false, "    2.001"},
      {"rounds down", 123.4564999, false, "  123.456"},
      {"whole number", 100, false, "  100.000"},
      {"negative", -12.25, false, "  -12.250"},
      {"four digits", 1234.5678, false, " 1234.568"},
      {"carry into a new digit", 9999.9995, false, "10000.000"},
      {"too long for nine", -9999.9996, false, "-10000.000"},
      {"tiny", 0.00001, false, "    0.000"},
      {"exponent", 25000, true, " 2.50E+04"},
      {"exponent of zero", 0, true, " 0.00E+00"},
      {"negative exponent", -0.00005, true, "-5.00E-05"},
      {"exponent carry", 99950, true, " 1.00E+05"},
      {"exponent tie", 11250, true, " 1.13E+04"},
      {"exponent rounds down", 0.000012345, true, " 1.23E-05"},
      {"largest", 1.0e30, true, " 1.00E+30"},
      {"smallest", -1.5e-30, true, "-1.50E-30"},
      {"single digit", 3, true, " 3.00E+00"},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(FormatTickLabel(c.value, c.exponent), c.text) << c.name;
  }
}

// The digits std::to_chars gives, shortest round trip in scientific form.
Decimal ToCharsDecimal(double value) {
  char text[64];
  // The sign is dropped, since only digits and point are compared. to_chars writes no terminator,
  // so the text's length comes from result.ptr.
  const auto result =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  const std::string written(text, result.ptr);
  Decimal decimal;
  const std::size_t e = written.find('e');
  for (const char c : written.substr(0, e)) {
    if (c != '.') decimal.digits.push_back(c);
  }
  // The point counts from before the first digit, hence the 1 added to the exponent: 0.0005 is
  // written 5e-04 and gives digits "5" with point -3, meaning 0.5 times ten to the -3.
  decimal.point = std::stoi(written.substr(e + 1)) + 1;
  return decimal;
}

// The labels round the shortest decimal, so its digits must be std::to_chars' exactly: for
// random bit patterns, every power of two (where the doubles below are closer than those
// above, and the nearest rounding may not read back), the neighbours of powers of ten, and
// typical measurements.
TEST(ShortestDecimalTest, SameDigitsAsToChars) {
  std::vector<double> values = {
      0.1,         0.2,  0.3, 0.0005, 2.0005, 5e-324, 1.7976931348623157e308, 9007199254740993.0,
      123.4564999, 4.35, 7.9, 1e23,   5e-7};
  // From the smallest subnormal double to the largest power of two a double holds. The lower
  // neighbour of the smallest is 0, which the comparison loop skips.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
  }
  for (int exponent = -300; exponent <= 300; ++exponent) {
    const double power = std::pow(10.0, exponent);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
  }
  // The fixed seed gives the same values on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(25);
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t bits = random();
    double value;
    // Copying the bytes reinterprets the bits as a double without breaking the aliasing rules;
    // infinities, NaNs and zeros are then dropped.
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value) && value != 0) values.push_back(value);
  }
  int mismatches = 0;
  for (const double value : values) {
    if (value == 0) continue;  // no digits, by design
    const Decimal ours = ShortestDecimal(value);
    const Decimal expected = ToCharsDecimal(value);
    if (ours.digits == expected.digits && ours.point == expected.point) continue;
    // Only the first ten mismatches are printed, but the count goes on for the final check.
    if (++mismatches <= 10) {
      ADD_FAILURE() << value << ": " << ours.digits << " point " << ours.point << ", to_chars "
                    << expected.digits << " point " << expected.point;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(ShortestDecimal(0).digits.empty());
  EXPECT_TRUE(ShortestDecimal(HUGE_VAL).digits.empty());
}

TEST(CallsForExponentTest, RangeEnds) {
  // The cases pin both limits by magnitude, each included: 0.0001 and 10000 take the exponent,
  // 0.00011 and 9999.99 do not. Zero stays in fixed form although it is below the lower limit.
  const std::pair<double, bool> cases[] = {
      {0, false},       {0.0001, true}, {0.00011, false}, {-0.00005, true}, {0.5, false},
      {9999.99, false}, {10000, true},  {-10000, true},   {-9999.9, false}, {1.0e30, true},
  };
  for (const auto& [value, exponent] : cases) EXPECT_EQ(CallsForExponent(value), exponent) << value;
}

TEST(DrawTickLabelTest, DrawsNineCharactersAtEightPixelSteps) {
  plot_test::PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  DrawTickLabel(pc.graphics, 20, 30, -9999.9996, false);
  DrawTickLabel(pc.graphics, 20, 50, 0.5, false);
  DrawTickLabel(pc.graphics, 20, 70, 25000, true);
  // Ten cells are read to show that the tenth stays empty. The label -10000.000 has ten
  // characters, so its last 0 is not drawn.
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 30, 10), "-10000.00 ");
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 50, 10), "    0.500 ");
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 70, 10), " 2.50E+04 ");
}

}  // namespace
}  // namespace plot
