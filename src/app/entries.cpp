/*
 * Joins the checks of typed entries to the screen: the scan functions judge the text, and a
 * refusal is reported here. A refused entry may already have changed the caller's values, so they
 * count only after a true answer.
 */
#include "app/entries.h"

#include <string>

#include "app/entry_scan.h"
#include "app/report_error.h"

namespace app {

bool ReadYVariables(screen::TextScreen& screen, records::PlotSettings& settings) {
  const std::string entry = screen.ReadLine(kYEntryCapacity);
  const auto fault = ScanYVariables(entry, settings);
  if (fault) ReportError(screen, *fault);
  return !fault;
}

bool ReadRange(screen::TextScreen& screen, double& low, double& high) {
  const std::string entry = screen.ReadLine(kRangeEntryCapacity);
  const auto fault = ScanRange(entry, low, high);
  if (fault) ReportError(screen, *fault);
  return !fault;
}

bool CheckRange(screen::TextScreen& screen, double low, double high) {
  const auto faults = RangeFaults(low, high);
  for (const std::string_view fault : faults) ReportError(screen, fault);
  return faults.empty();
}

}  // namespace app
