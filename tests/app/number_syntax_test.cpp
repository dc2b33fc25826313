/*
 * Tests for converting one text item to a real or a whole number, and for holding a wide number
 * within 16 bits. The tables cover the forms that are accepted, those that are refused, and the
 * limits at which a well-formed item is refused for its size. The last test repeats a few
 * conversions under a locale with a decimal comma, and must undo its changes because locale and
 * environment belong to the whole process.
 */
#include "app/number_syntax.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "app/temp_folder.h"

namespace app {
namespace {

struct RealCase {
  const char* item;
  double value;
};

TEST(ParseReal, AcceptsTheRealNumberSyntax) {
  // A lone point counts as zero, even with a sign or an exponent. Digits after $ in the exponent
  // are hexadecimal: "1E-$26" is 1E-38, since hexadecimal 26 is 38.
  const RealCase cases[] = {
      {"0", 0.0},
      {"7", 7.0},
      {"+7", 7.0},
      {"-7", -7.0},
      {"1.5", 1.5},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-.", 0.0},
      {"+.", 0.0},
      {".E5", 0.0},
      {"1E3", 1000.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5E-3", 0.0025},
      {"1E$A", 1e10},
      {"1E$a", 1e10},
      {"1E-$26", 1e-38},
      {"1E-$3F", 0.0},  // below the smallest real
      {"1E38", 1e38},
      {"1E-38", 1e-38},
      {"1E-50", 0.0},
      {"-1E-50", 0.0},
      {"1.7E38", 1.7e38},
      {"00012.5000", 12.5},
      {"123456.789", 123456.789},
      {"3.14159265358979", 3.14159265358979},
      // An item is converted whole: 25 digits keep every significant digit a double holds.
      {"1234567890123456789012345", 1234567890123456789012345.0},
      {"0.1234567890123456789012345", 0.1234567890123456789012345},
      {"1E0000000000000000000005", 1e5},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.item);
    const auto value = ParseReal(c.item);
    // An assertion, because the next line reads the value and an empty optional has none.
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, c.value);
  }
}

TEST(ParseReal, RefusesWhatIsNotARealNumber) {
  // Size is refused here as well as syntax. 1E-64 fails although 1E-$3F, with the exponent -63, is
  // accepted as zero, so the written exponent has a limit of its own.
  const char* const items[] = {
      "",     "+",        "-",     "E5",   "e",       "1E",    "1E+",  "1E$",   "1E$G",   "1.2.3",
      "12a",  "a12",      "1 2",   "1,5",  "--1",     "+-1",   "$10",  "1E5.5", "1.5E3x", "1E39",
      "1E64", "1E-64",    "1E$40", "2E38", "0.1E-74", "1E-75", "1E63", "nan",   "NaN",    "inf",
      "-inf", "infinity", "0x1p3", "0x10", "1e500",   "1d5",   "1E 5", " 1",    "1 ",
  };
  for (const char* item : items) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(ParseReal(item).has_value());
  }
}

TEST(ParseReal, BoundsThePowerOfTenAfterTheFractionDigits) {
  // p, the exponent less the digits after the point, must lie in -74..38 whatever the value.
  const struct {
    const char* item;
    bool valid;
  } cases[] = {
      {"1.0000000000E-63", true},     // p = -73
      {"1.00000000000E-63", true},    // p = -74
      {"1.000000000000E-63", false},  // p = -75, although the value is 1E-63
      {"0.1E39", true},               // exponent 39, p = 38, the value 1E38
      {"1E39", false},                // p = 39
      {"100E36", true},               // p = 36, the value 1E38
      {"1000E36", false},             // p = 36, but the value 1E39 is above the largest real
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(ParseReal(c.item).has_value(), c.valid);
  }
}

// The two ends differ: too large a value is refused, while one too small, such as 2.93E-39,
// becomes zero.
TEST(ParseReal, HoldsTheMagnitudeOfTheSixByteReal) {
  EXPECT_TRUE(ParseReal("1.7014118346E38").has_value());
  EXPECT_FALSE(ParseReal("1.7014118347E38").has_value());
  EXPECT_FALSE(ParseReal("-1.7014118347E38").has_value());
  EXPECT_DOUBLE_EQ(*ParseReal("2.94E-39"), 2.94e-39);
  EXPECT_EQ(*ParseReal("2.93E-39"), 0.0);
}

TEST(ParseWholeNumber, AcceptsDecimalAndHexadecimal) {
  const struct {
    const char* item;
    std::int64_t value;
  } cases[] = {
      {"0", 0},         {"2", 2},
      {"+2", 2},        {"-2", -2},
      {"007", 7},       {"$A", 10},
      {"$a", 10},       {"-$10", -16},
      {"$7FFF", 32767}, {"99999999999999999999999999", INT64_MAX},  // held at the end of the range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // An empty optional never equals a number, so a refused item fails here too.
    EXPECT_EQ(ParseWholeNumber(c.item), c.value);
  }
  // The only hexadecimal mark is $, so 0x1 is refused, and 1E2 is refused although its value is
  // whole.
  for (const char* item : {"", "+", "-", "$", "1.0", "2a", "$G", "1E2", " 1", "0x1"}) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(ParseWholeNumber(item).has_value());
  }
}

// Values are clamped, not wrapped: the low 16 bits of 70000 alone would give 4464.
TEST(SaturateToInt16, HoldsValuesAtTheEndsOfTheRange) {
  EXPECT_EQ(SaturateToInt16(5), 5);
  EXPECT_EQ(SaturateToInt16(70000), 32767);
  EXPECT_EQ(SaturateToInt16(-70000), -32768);
}

// A German locale writes 1,5 for one and a half; the data file's syntax must not follow it.
TEST(ParseReal, IgnoresTheLocale) {
  app_test::TempFolder folder;
  // The locale is compiled into the temporary folder, so it need not be installed on the system.
  const std::string command = "localedef -i de_DE -f UTF-8 '" +
                              (folder.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "localedef is not installed";
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const char* old_locpath = std::getenv("LOCPATH");
  // Copied now, because the setenv below may invalidate the pointer getenv gave. From then on
  // old_locpath is only tested for null.
  const std::string saved_locpath = old_locpath ? old_locpath : "";
  ::setenv("LOCPATH", folder.path().c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // Proves that the comma is in force; otherwise the checks below could pass without testing
  // anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  EXPECT_DOUBLE_EQ(*ParseReal("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(*ParseReal("-2.25E2"), -225.0);
  EXPECT_FALSE(ParseReal("1,5").has_value());
  EXPECT_FALSE(ParseReal("nan").has_value());

  // A program starts in the "C" locale, so this restores the state for later tests.
  std::setlocale(LC_ALL, "C");
  if (old_locpath) {
    ::setenv("LOCPATH", saved_locpath.c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

}  // namespace
}  // namespace app
