/*
 * Table-driven tests for the scanners that turn typed text into plot settings. A row pairs an
 * entry with the fault it must give, or nullopt for none, and with the values that must be stored;
 * the loop runs the scanner on it and compares both. The scanners store values as they go, so a
 * faulty row also fixes what was already filled in when the scan stopped.
 */
#include "app/entry_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

struct YCase {
  const char* entry;
  std::optional<std::string_view> fault;
  // For a faulty entry, the values stored before the fault was met.
  std::vector<int> variables;  // slots 1 to YCount
};

TEST(ScanYVariables, ReadsTheListOrTheFirstFault) {
  // Leading separators are skipped, but one after the last value calls for another item: "1,"
  // stores 1 and then fails. A fourth item must convert before it counts as one too many, so "1 2
  // 3 x" is an invalid number while "1 2 3 4" is too many.
  const YCase cases[] = {
      {"1,3", std::nullopt, {1, 3}},
      {"2", std::nullopt, {2}},
      {"  ,, 4 5", std::nullopt, {4, 5}},
      {"1 2 3", std::nullopt, {1, 2, 3}},
      {"2.7", std::nullopt, {2}},
      {"-0.5", std::nullopt, {0}},
      {"-2.9", std::nullopt, {-2}},
      {"1E$1", std::nullopt, {10}},
      {"70000 -70000 1E30", std::nullopt, {32767, -32768, 32767}},  // out of 16 bits: held
      {"", kInvalidColumnNumbers, {}},
      {"   ", kInvalidColumnNumbers, {}},
      {"1 2 3 ", kInvalidColumnNumbers, {1, 2, 3}},
      {"1,", kInvalidColumnNumbers, {1}},
      {"1 x", kInvalidColumnNumbers, {1}},
      {"1;2", kInvalidColumnNumbers, {}},
      {"1 2 3 4", kTooManyYVariables, {1, 2, 3}},
      {"1 2 3 4 ", kTooManyYVariables, {1, 2, 3}},
      {"1 2 3 x", kInvalidColumnNumbers, {1, 2, 3}},
  };
  for (const YCase& c : cases) {
    SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
    records::PlotSettings settings;
    EXPECT_EQ(ScanYVariables(c.entry, settings), c.fault);
    std::vector<int> filled;
    // Only as many slots as the row expects are read, so an entry that fails at once compares two
    // empty lists.
    for (std::size_t slot = 1; slot <= 3 && slot <= c.variables.size(); ++slot) {
      filled.push_back(settings.YVariables[slot]);
    }
    EXPECT_EQ(filled, c.variables);
    if (!c.fault) {
      EXPECT_EQ(settings.YCount, static_cast<int>(c.variables.size()));
    }
  }
}

struct RangeCase {
  const char* entry;
  std::optional<std::string_view> fault;
  // What the bounds hold after the scan. One that was not reached keeps the kUnsetBound the test
  // put in.
  double low;
  double high;
};

TEST(ScanRange, ReadsNothingOrTwoValues) {
  const RangeCase cases[] = {
      {"", std::nullopt, records::kUnsetBound, records::kUnsetBound},
      {"  , ,", std::nullopt, records::kUnsetBound, records::kUnsetBound},
      {"0 10", std::nullopt, 0, 10},
      {"-1.5,2.5E1", std::nullopt, -1.5, 25},
      {" ,3,,4", std::nullopt, 3, 4},
      {"5 5", std::nullopt, 5, 5},
      {"5 1", std::nullopt, 5, 1},
      {"7", kIncorrectNumberOfValues, 7, records::kUnsetBound},
      {"1 2 3", kIncorrectNumberOfValues, 1, 2},
      // The scan stops at the third value, so a fourth item is never looked at.
      {"1 2 3 junk", kIncorrectNumberOfValues, 1, 2},
      {"1 2 ", kInvalidValues, 1, 2},
      {"1 ", kInvalidValues, 1, records::kUnsetBound},
      {"x", kInvalidValues, records::kUnsetBound, records::kUnsetBound},
      {"1 2x", kInvalidValues, 1, records::kUnsetBound},
      {"1E39 2", kInvalidValues, records::kUnsetBound, records::kUnsetBound},
      // Items are converted whole, not from their first 20 characters.
      {"0 123456789012345678901234", std::nullopt, 0, 123456789012345678901234.0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
    double low = records::kUnsetBound;
    double high = records::kUnsetBound;
    EXPECT_EQ(ScanRange(c.entry, low, high), c.fault);
    // The comparison is exact, so the long item must convert to the very double the compiler makes
    // of the literal.
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST(RangeFaults, ReportsEachFailedTestOnce) {
  const struct {
    double low;
    double high;
    // Two tests can fail apart: one end unset, and low above high. The unset mark is a large
    // negative number, so {5, unset} fails both and {unset, 5} only the first.
    std::size_t faults;
  } cases[] = {
      {records::kUnsetBound, records::kUnsetBound, 0},  // nothing typed
      {3, 3, 0},
      {1, 5, 0},
      {5, 1, 1},
      {records::kUnsetBound, 5, 1},  // a typed -1.0E30 counts as not typed
      {5, records::kUnsetBound, 2},  // one end unset, and low above high
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
    const auto faults = RangeFaults(c.low, c.high);
    EXPECT_EQ(faults.size(), c.faults);
    for (const std::string_view fault : faults) EXPECT_EQ(fault, kInvalidRange);
  }
}

TEST(ScanXVariable, TakesTheFirstItemAsAWholeNumber) {
  const struct {
    const char* entry;
    // No range is applied at this stage: -3 and 99999 come back as typed.
    std::optional<std::int64_t> number;
  } cases[] = {
      {"2", 2},
      {"   2", 2},
      {"2 5", 2},
      {"2,5", 2},
      {"2,junk", 2},
      {"$A", 10},
      {"-3", -3},
      {"99999", 99999},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {",2", std::nullopt},  // only blanks are skipped before the item
      {"2.0", std::nullopt},
      {"2x", std::nullopt},
      {"\t2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
    EXPECT_EQ(ScanXVariable(c.entry), c.number);
  }
}

}  // namespace
}  // namespace app
