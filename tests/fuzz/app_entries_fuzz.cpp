// Feeds arbitrary text to the number syntax and the entry scans, and compares accepted plain
// decimal numbers with the C library's conversion.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/entry_scan.h"
#include "app/number_syntax.h"

namespace {

void CheckReal(std::string_view item) {
  const auto value = app::ParseReal(item);
  if (!value) return;
  if (!std::isfinite(*value) || std::fabs(*value) > app::kLargestReal) std::abort();
  if (*value != 0 && std::fabs(*value) < app::kSmallestReal) std::abort();
  // Plain decimal items mean the same to strtod (the fuzzer runs in the C locale).
  if (item.find('$') != std::string_view::npos || item.size() > 60) return;
  if (*value == 0) return;  // a lone point is 0 here and nothing to strtod
  const std::string text(item);
  char* end = nullptr;
  const double reference = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) std::abort();
  if (std::fabs(reference) < app::kSmallestReal * 1.000001) return;
  if (std::fabs(*value - reference) > std::fabs(reference) * 1e-15) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  CheckReal(text);
  (void)app::ParseWholeNumber(text);

  records::PlotSettings settings;
  if (!app::ScanYVariables(text, settings) && (settings.YCount < 1 || settings.YCount > 3))
    std::abort();
  double low = records::kUnsetBound;
  double high = records::kUnsetBound;
  (void)app::ScanRange(text, low, high);
  if (app::RangeFaults(low, high).size() > 2) std::abort();
  (void)app::ScanXVariable(text);
  return 0;
}
