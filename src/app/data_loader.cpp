/*
 * Loads a data file into the table and ends the run when the file cannot be used. LoadDataFile
 * opens the file and hands it to ScanDataFile, which checks the identifier line and then gives the
 * case lines to ScanCaseLine one by one. The first fault or failed read stops the scan and travels
 * back as a LoadOutcome, and only LoadDataFile turns it into a report and an exit status. The
 * shared line buffer and data.CaseCount stay where the scan stopped, which is how the report knows
 * the case number and text.
 */
#include "app/data_loader.h"

#include "app/number_syntax.h"
#include "app/prompt_layout.h"
#include "app/report_error.h"
#include "pc/program_end.h"

namespace app {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsDataSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

bool IsIdentifier(std::string_view line) {
  // Only the first four characters count: "DATA 1987" passes, "Data" does not. The length test
  // refuses a shorter line before the comparison.
  if (line.size() < 4) return false;
  const std::string_view word = line.substr(0, 4);
  return word == "DATA" || word == "data";
}

// Scans one case line into its row of the table; answers the line's fault, if any.
DataFault ScanCaseLine(std::string_view line, bool first_case, records::DataMatrix& data) {
  int values = 0;
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && IsDataSeparator(line[pos])) ++pos;
    // Separators at the end of a line finish it here instead of yielding an empty item. A run of
    // them counts as one, so "1,,2" holds two values, not a gap.
    if (pos == line.size()) break;
    const std::size_t first = pos;
    while (pos < line.size() && !IsDataSeparator(line[pos])) ++pos;
    const auto value = ParseReal(line.substr(first, pos - first));
    if (!value) return DataFault::kInvalidValue;
    // The first case sets the width that later cases must match: after "1,2 3" it is 3, and a
    // later "4 5" ends as kUnequalCount.
    if (first_case) ++data.VariableCount;
    // Tested before the store, so no value is written past column kMaxVariables.
    if (++values > records::kMaxVariables) return DataFault::kTooManyVariables;
    data.at(data.CaseCount, values) = *value;
  }
  // Must come before the comparison below: in a blank first case both counts are 0 and would pass
  // as equal.
  if (values == 0) return DataFault::kNoData;
  if (values != data.VariableCount) return DataFault::kUnequalCount;
  return DataFault::kNone;
}

}  // namespace

std::string_view DataFaultMessage(DataFault fault) {
  switch (fault) {
    case DataFault::kNone:
      return "";
    case DataFault::kIdentifier:
      return "Invalid identifier in first line.  Must be 'DATA' or 'data'";
    case DataFault::kTooManyCases:
      return "Too many cases";
    case DataFault::kInvalidValue:
      return "Invalid value in data file";
    case DataFault::kTooManyVariables:
      return "Too many variables per line";
    case DataFault::kNoData:
      return "Invalid line.  No data";
    case DataFault::kUnequalCount:
      return "Number of variables per line not equal";
  }
  return "";
}

LoadOutcome ScanDataFile(pc::TextFile& file, records::DataMatrix& data, std::string& line) {
  // Only the counts are reset; cells from an earlier load keep their values, so the counts alone
  // tell which cells are valid.
  data.VariableCount = 0;
  data.CaseCount = 0;
  line.clear();
  if (const int error = file.ReadLine(line); error != 0) return {DataFault::kNone, error};
  // Editors of other systems may start a UTF-8 file with a byte-order mark: not part of the
  // text, so not part of the identifier.
  if (line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  if (!IsIdentifier(line)) return {DataFault::kIdentifier, 0};
  bool first_case = true;
  for (;;) {
    int error = 0;
    const bool at_end = file.AtEnd(error);
    // Checked before at_end, whose value means nothing after a failure. A file with just the
    // identifier line is accepted with no cases.
    if (error != 0) return {DataFault::kNone, error};
    if (at_end) return {};
    if (error = file.ReadLine(line); error != 0) return {DataFault::kNone, error};
    // Counted before the scan, because the count is both the row being filled and the case number
    // a report gives.
    if (++data.CaseCount > records::kMaxCases) return {DataFault::kTooManyCases, 0};
    if (const DataFault fault = ScanCaseLine(line, first_case, data); fault != DataFault::kNone) {
      return {fault, 0};
    }
    first_case = false;
  }
}

void LoadDataFile(screen::TextScreen& screen, pc::TextFile& file, const std::string& name,
                  records::DataMatrix& data) {
  if (const int error = file.Open(name); error != 0) pc::RunTimeError(error);
  std::string line;
  const LoadOutcome outcome = ScanDataFile(file, data, line);
  // Must precede the switch: a failed read carries kNone and would otherwise be taken for a
  // successful load.
  if (outcome.io_error != 0) pc::RunTimeError(outcome.io_error);
  switch (outcome.fault) {
    case DataFault::kNone:
      return;
    case DataFault::kIdentifier:
      EndWithMessage(screen, DataFaultMessage(outcome.fault), kDataFaultStatus);
    default:
      // The report stays on the screen as the run ends, and is said again after it.
      ReportDataError(screen, DataFaultMessage(outcome.fault), data.CaseCount, line);
      pc::Halt(kDataFaultStatus,
               DataFaultLastWord(DataFaultMessage(outcome.fault), data.CaseCount, line));
  }
}

std::string DataFaultLastWord(std::string_view message, int case_count, std::string_view line) {
  std::string word(message);
  word += " at case no. " + std::to_string(case_count);
  // An empty line adds no text, as in "Invalid line.  No data at case no. 3".
  if (!line.empty()) word += ": " + std::string(line.substr(0, kReportedLineLength));
  return word;
}

void ReportDataError(screen::TextScreen& screen, std::string_view message, int case_count,
                     std::string_view line) {
  screen.MoveCursor(kMessageColumn, kMessageRow);
  screen.Write("-> ");
  screen.Write(message.substr(0, kMessageCapacity));
  screen.Write(" at case no.:  ");
  screen.WriteNumber(case_count);
  screen.MoveCursor(kMessageColumn, kDataLineRow);
  screen.Write("   Text at this point is:  ");
  screen.Write("  ");
  screen.Write(line.substr(0, kReportedLineLength));
}

}  // namespace app
