#pragma once

#include <array>
#include <cstdint>

namespace records {

constexpr int kMaxCases = 200;
constexpr int kMaxVariables = 10;

// The loaded values: 200 cases by 10 variables, indexed from 1 in both directions, and the
// counts actually filled.
struct DataMatrix {
  double& at(int case_number, int variable) {
    return values[static_cast<std::size_t>((case_number - 1) * kMaxVariables + (variable - 1))];
  }
  double at(int case_number, int variable) const {
    return values[static_cast<std::size_t>((case_number - 1) * kMaxVariables + (variable - 1))];
  }

  std::array<double, kMaxCases * kMaxVariables> values{};
  std::int16_t VariableCount = 0;
  std::int16_t CaseCount = 0;
};

}  // namespace records
