#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/plot_settings.h"

namespace app {

inline constexpr std::string_view kInvalidColumnNumbers = "-> Invalid column number(s) entered";
inline constexpr std::string_view kTooManyYVariables = "-> Too many y variables";
inline constexpr std::string_view kInvalidValues = "-> Invalid values";
inline constexpr std::string_view kIncorrectNumberOfValues =
    "-> Incorrect number of values.  Enter a low and high value";
inline constexpr std::string_view kInvalidRange = "-> Invalid range.  Try again";
inline constexpr std::string_view kInvalidValue = "-> Invalid value";
inline constexpr std::string_view kInvalidVariableNumber = "-> Invalid variable number";

// The most Y variables one entry may name.
inline constexpr int kMaxYVariables = 3;

// Characters of a typed line that are kept, per entry.
inline constexpr std::size_t kYEntryCapacity = 50;
inline constexpr std::size_t kRangeEntryCapacity = 50;
inline constexpr std::size_t kXEntryCapacity = 30;
inline constexpr std::size_t kLabelCapacity = 30;

// The checks of the typed entries, on the text alone. Each answers the message of the first
// fault, or nothing when the entry is accepted.

// A list of Y variable numbers separated by blanks or commas, into YCount and YVariables. Each
// number is a real truncated toward zero; one outside the 16-bit range is held at its end, so
// the main flow's range check refuses it.
std::optional<std::string_view> ScanYVariables(std::string_view entry,
                                               records::PlotSettings& settings);

// Nothing, or a low and a high value separated by blanks or commas. The ends are written as
// they are read, also in an entry that is then refused.
std::optional<std::string_view> ScanRange(std::string_view entry, double& low, double& high);

// Every fault of a range, in order: one end typed and the other not, and low above high.
std::vector<std::string_view> RangeFaults(double low, double high);

// The X variable: the first item after leading blanks, as a whole number. Whatever follows a
// blank or comma after it is ignored.
std::optional<std::int64_t> ScanXVariable(std::string_view entry);

}  // namespace app
