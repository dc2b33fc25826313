#pragma once

#include <string>
#include <string_view>

#include "pc/text_file.h"
#include "records/data_matrix.h"
#include "screen/text_screen.h"

namespace app {

// The faults a data file can have, in the order the loader tests for them on a line.
enum class DataFault {
  kNone,
  kIdentifier,
  kTooManyCases,
  kInvalidValue,
  kTooManyVariables,
  kNoData,
  kUnequalCount,
};

std::string_view DataFaultMessage(DataFault fault);

// What reading a data file came to: a fault, or a failed read with its DOS I/O error number,
// or neither.
struct LoadOutcome {
  DataFault fault = DataFault::kNone;
  int io_error = 0;
};

// Longest part of a faulty line the report shows.
inline constexpr std::size_t kReportedLineLength = 120;

// Reads an open data file to its end or to its first fault, into `data`. `line` holds the last
// line read; it is reused, so the load allocates nothing per line once it has grown.
LoadOutcome ScanDataFile(pc::TextFile& file, records::DataMatrix& data, std::string& line);

// Opens the file named `name` into `file` (which stays open for the rest of the run) and loads
// it. A fault of a case is reported on the screen, a fault of the identifier line shown as a
// message, and either ends the run with kDataFaultStatus; a failed open or read ends the run
// with the run-time error report and the DOS I/O error number as its status.
void LoadDataFile(screen::TextScreen& screen, pc::TextFile& file, const std::string& name,
                  records::DataMatrix& data);

// A fault of a case line as one line for after the run: the message, the case number and
// the line's text as the screen shows them.
std::string DataFaultLastWord(std::string_view message, int case_count, std::string_view line);

// Shows a fault of a case line on the message line, with the case number, and the line's text
// on the row below. Both stay on the screen.
void ReportDataError(screen::TextScreen& screen, std::string_view message, int case_count,
                     std::string_view line);

}  // namespace app
