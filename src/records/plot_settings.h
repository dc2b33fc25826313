#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

// A range end that was not typed.
constexpr double kUnsetBound = -1.0e30;

// The user's plot choices, filled at the prompts.
struct PlotSettings {
  std::int16_t XVariable = 0;
  std::int16_t YCount = 0;
  // Slots 1 to 5 are used (index 0 is unused), 1 to YCount hold variable numbers.
  std::array<std::int16_t, 6> YVariables{};
  std::string VerticalLabel;  // each text at most 30 characters
  std::string HorizontalLabel;
  std::string Title;
  std::int16_t VerticalLabelLength = 0;
  std::int16_t HorizontalLabelLength = 0;
  std::int16_t TitleLength = 0;
  double VerticalLow = kUnsetBound;
  double VerticalHigh = kUnsetBound;
  double HorizontalLow = kUnsetBound;
  double HorizontalHigh = kUnsetBound;
};

}  // namespace records
