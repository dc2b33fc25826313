/*
 * Splits typed entries into items and turns them into numbers, without touching the screen.
 * ScanYVariables and ScanRange step through an entry with SkipSeparators and TakeItem, which share
 * one position; both store values as they go, so a fault leaves the earlier ones in place.
 */
#include "app/entry_scan.h"

#include <cmath>

#include "app/number_syntax.h"

namespace app {

namespace {

bool IsEntrySeparator(char c) { return c == ' ' || c == ','; }

void SkipSeparators(std::string_view entry, std::size_t& pos) {
  while (pos < entry.size() && IsEntrySeparator(entry[pos])) ++pos;
}

std::string_view TakeItem(std::string_view entry, std::size_t& pos) {
  const std::size_t first = pos;
  while (pos < entry.size() && !IsEntrySeparator(entry[pos])) ++pos;
  return entry.substr(first, pos - first);
}

// Limited before the cast, since converting a double outside the 16-bit range is undefined: 40000
// becomes 32767, while 2.9 becomes 2.
std::int16_t TruncateToVariableNumber(double value) {
  const double whole = std::trunc(value);
  if (whole > 32767.0) return 32767;
  if (whole < -32768.0) return -32768;
  return static_cast<std::int16_t>(whole);
}

}  // namespace

std::optional<std::string_view> ScanYVariables(std::string_view entry,
                                               records::PlotSettings& settings) {
  settings.YCount = 0;
  std::size_t pos = 0;
  for (;;) {
    SkipSeparators(entry, pos);
    const auto value = ParseReal(TakeItem(entry, pos));
    if (!value) return kInvalidColumnNumbers;
    // A fourth number leaves YCount at 4 but is not stored.
    if (++settings.YCount > kMaxYVariables) return kTooManyYVariables;
    settings.YVariables[static_cast<std::size_t>(settings.YCount)] =
        TruncateToVariableNumber(*value);
    if (pos == entry.size()) return std::nullopt;
  }
}

std::optional<std::string_view> ScanRange(std::string_view entry, double& low, double& high) {
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    SkipSeparators(entry, pos);
    const std::string_view item = TakeItem(entry, pos);
    // Empty input is accepted only before the first value, leaving both ends untouched.
    if (item.empty() && count == 0) return std::nullopt;
    const auto value = ParseReal(item);
    if (!value) return kInvalidValues;
    ++count;
    if (count == 1) low = *value;
    if (count == 2) high = *value;
    // A third value ends the scan, so "1 2 3" is refused after low and high became 1 and 2.
    if (pos == entry.size() || count == 3) break;
  }
  if (count != 2) return kIncorrectNumberOfValues;
  return std::nullopt;
}

std::vector<std::string_view> RangeFaults(double low, double high) {
  std::vector<std::string_view> faults;
  // Two unset ends are equal and pass. A low of 5 with high unset fails both tests, as the unset
  // bound is a large negative number, and gives the message twice.
  if (low != high && (low == records::kUnsetBound || high == records::kUnsetBound))
    faults.push_back(kInvalidRange);
  if (low > high) faults.push_back(kInvalidRange);
  return faults;
}

std::optional<std::int64_t> ScanXVariable(std::string_view entry) {
  std::size_t pos = 0;
  while (pos < entry.size() && entry[pos] == ' ') ++pos;
  const std::size_t first = pos;
  while (pos < entry.size() && entry[pos] != ' ' && entry[pos] != ',') ++pos;
  return ParseWholeNumber(entry.substr(first, pos - first));
}

}  // namespace app
