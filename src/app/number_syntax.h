#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The largest and smallest magnitudes of the PC's 6-byte real: (2 - 2^-39) * 2^126 and 2^-128.
// Numbers are kept as doubles, but only values the 6-byte real can hold are accepted, so a
// file gives the same values it gave on the PC.
inline constexpr double kLargestReal = 1.7014118346031449e38;
inline constexpr double kSmallestReal = 2.938735877055719e-39;

// Converts a whole item in the real number syntax: an optional sign, decimal digits with an
// optional point and fraction (a lone point is 0, a lone sign is nothing), and an optional
// exponent "E" or "e", a sign and decimal digits or "$" and hexadecimal digits. The exponent
// lies in -63..63, and the power of ten applied to the digits (exponent minus digits after the
// point) in -74..38. The value is computed from the digits here, never by a library call, so
// neither the locale nor words like "nan" or "inf" can change what is accepted.
std::optional<double> ParseReal(std::string_view item);

// Converts a whole item as a whole number: an optional sign, then decimal digits or "$" and
// hexadecimal digits. A value beyond the 64-bit range is held at that range's end, so a long
// row of digits still reads as a number too large for any use.
std::optional<std::int64_t> ParseWholeNumber(std::string_view item);

// Narrows to 16 bits, holding values outside the range at its ends; used where the entry is a
// variable number, so that 70000 stays out of range instead of wrapping into it.
std::int16_t SaturateToInt16(std::int64_t value);

}  // namespace app
