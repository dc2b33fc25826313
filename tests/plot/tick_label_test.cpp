#include "plot/tick_label.h"

#include <gtest/gtest.h>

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

TEST(CallsForExponentTest, RangeEnds) {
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
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 30, 10), "-10000.00 ");
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 50, 10), "    0.500 ");
  EXPECT_EQ(plot_test::ReadText(pc.machine.framebuffer, 20, 70, 10), " 2.50E+04 ");
}

}  // namespace
}  // namespace plot
