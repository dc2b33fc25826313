/*
 * Checks ScanDataFile on files written to a temporary folder and once on a socket, and the texts
 * of DataFaultMessage. The fixture's Scan writes the bytes, opens them and fills a table and a
 * line buffer that the test then inspects. The expectations fix the accepted syntax, the limits of
 * ten variables and 200 cases, and what the count and the line hold when a scan stops early.
 */
#include "app/data_loader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "app/temp_folder.h"
#include "pc/program_end.h"

namespace app {
namespace {

class ScanDataFileTest : public testing::Test {
 protected:
  // The open check is an EXPECT because ASSERT_EQ needs a function returning void; the scan goes
  // on even if it fails.
  LoadOutcome Scan(std::string_view bytes) {
    const std::string path = folder_.Write("data.txt", bytes);
    pc::TextFile file;
    EXPECT_EQ(file.Open(path), 0);
    return ScanDataFile(file, data_, line_);
  }

  // Each test gets a fresh fixture, but scans within one test share the table and the line.
  app_test::TempFolder folder_;
  records::DataMatrix data_;
  std::string line_;
};

TEST_F(ScanDataFileTest, FillsTheTableCaseByCase) {
  // Text after the identifier is accepted. Neighbouring separators count as one, so "4,5,,  6"
  // holds three values, and a leading tab or trailing comma adds none.
  const LoadOutcome outcome = Scan("DATA from the lab\r\n1 2 3\r\n4,5,,  6\r\n\t7\t8 ,9,\r\n");
  ASSERT_EQ(outcome.fault, DataFault::kNone);
  EXPECT_EQ(outcome.io_error, 0);
  EXPECT_EQ(data_.VariableCount, 3);
  EXPECT_EQ(data_.CaseCount, 3);
  for (int c = 1; c <= 3; ++c) {
    // Case 2, variable 3 expects (2 - 1) * 3 + 3 = 6.
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(data_.at(c, v), (c - 1) * 3 + v) << c << "," << v;
  }
}

TEST_F(ScanDataFileTest, EveryLineEndEndsALine) {
  // Some inputs mix line ends, and the last has none after its final line. Taking CR LF for two
  // ends would produce an empty line, which is a kNoData fault.
  for (const char* bytes : {"data\r1 2\r3 4\r", "data\r\n1 2\r\n3 4\r\n", "data\n1 2\n3 4\n",
                            "data\n1 2\r\n3 4\r", "data\r\n1 2\r\n3 4"}) {
    // PrintToString shows the control characters as escapes, so a failure tells which input it
    // was.
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    ASSERT_EQ(Scan(bytes).fault, DataFault::kNone);
    EXPECT_EQ(data_.VariableCount, 2);
    EXPECT_EQ(data_.CaseCount, 2);
    EXPECT_EQ(data_.at(2, 2), 4.0);
  }
}

TEST_F(ScanDataFileTest, AByteOrderMarkBeforeTheIdentifierIsSkipped) {
  // The literal is split because a hex escape swallows every hex digit after it: the D and A of
  // DATA would join \xBF.
  ASSERT_EQ(Scan("\xEF\xBB\xBF"
                 "DATA\r\n1 2\r\n3 4\r\n")
                .fault,
            DataFault::kNone);
  EXPECT_EQ(data_.VariableCount, 2);
  EXPECT_EQ(data_.CaseCount, 2);
  EXPECT_EQ(data_.at(1, 1), 1.0);
}

TEST_F(ScanDataFileTest, CtrlZEndsTheFileEvenInsideALine) {
  // If read, the three values after Ctrl-Z would give kUnequalCount; in the second input, junk
  // would give kInvalidValue. The split keeps the 5 out of the hex escape.
  ASSERT_EQ(Scan("DATA\r\n1 2\r\n3 4\r\n\x1a"
                 "5 6 7\r\n")
                .fault,
            DataFault::kNone);
  EXPECT_EQ(data_.CaseCount, 2);
  ASSERT_EQ(Scan("DATA\r\n1 2\r\n3 4\x1a junk").fault, DataFault::kNone);
  EXPECT_EQ(data_.CaseCount, 2);
  EXPECT_EQ(data_.at(2, 2), 4.0);
}

TEST_F(ScanDataFileTest, ConvertsLongItemsAndLongLinesWhole) {
  // 25 digits, 200 spaces and 3 characters make a line of 228, which line_ must hold uncut.
  const std::string long_line = "1234567890123456789012345" + std::string(200, ' ') + "2.5";
  ASSERT_EQ(Scan("DATA\n" + long_line + "\n").fault, DataFault::kNone);
  // 25 digits are more than a double can hold, so the comparison allows a few units in the last
  // place.
  EXPECT_DOUBLE_EQ(data_.at(1, 1), 1234567890123456789012345.0);
  EXPECT_DOUBLE_EQ(data_.at(1, 2), 2.5);
  EXPECT_EQ(line_, long_line);
}

// No data lines at all is accepted, whereas an empty line after the identifier is a fault.
TEST_F(ScanDataFileTest, LoadsAFileOfOnlyItsIdentifier) {
  ASSERT_EQ(Scan("DATA\r\n").fault, DataFault::kNone);
  EXPECT_EQ(data_.VariableCount, 0);
  EXPECT_EQ(data_.CaseCount, 0);
}

struct FaultCase {
  const char* name;
  std::string bytes;
  DataFault fault;
  // Includes the case that failed: a bad item on the second data line expects 2. Identifier faults
  // expect 0.
  int case_count;
  std::string line;  // the line the fault was found on
};

TEST_F(ScanDataFileTest, ReportsTheFirstFaultWithItsCaseAndLine) {
  std::string cases_200 = "DATA\n";
  for (int i = 0; i < 200; ++i) cases_200 += "1 2\n";
  const FaultCase cases[] = {
      {"empty file", "", DataFault::kIdentifier, 0, ""},
      {"short identifier", "DAT\r\n1\r\n", DataFault::kIdentifier, 0, "DAT"},
      {"mixed case", "Data\r\n1\r\n", DataFault::kIdentifier, 0, "Data"},
      {"blank before", " DATA\r\n1\r\n", DataFault::kIdentifier, 0, " DATA"},
      {"byte-order mark only where the file starts",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "DATA\n1\n",
       DataFault::kIdentifier, 0,
       "\xEF\xBB\xBF"
       "DATA"},
      {"bad item", "DATA\n1 2\n3 4x\n", DataFault::kInvalidValue, 2, "3 4x"},
      {"two points", "DATA\n1.2.3\n", DataFault::kInvalidValue, 1, "1.2.3"},
      {"lone sign", "DATA\n1 -\n", DataFault::kInvalidValue, 1, "1 -"},
      {"too large", "DATA\n1E39\n", DataFault::kInvalidValue, 1, "1E39"},
      {"eleven values", "DATA\n1 2 3 4 5 6 7 8 9 10 11\n", DataFault::kTooManyVariables, 1,
       "1 2 3 4 5 6 7 8 9 10 11"},
      {"bad eleventh item", "DATA\n1 2 3 4 5 6 7 8 9 10 x\n", DataFault::kInvalidValue, 1,
       "1 2 3 4 5 6 7 8 9 10 x"},
      {"empty line", "DATA\n1 2\n\n3 4\n", DataFault::kNoData, 2, ""},
      {"separators only", "DATA\n1 2\n \t,, \n", DataFault::kNoData, 2, " \t,, "},
      {"empty last line", "DATA\r\n1 2\r\n\r\n", DataFault::kNoData, 2, ""},
      {"fewer values", "DATA\n1 2\n3\n", DataFault::kUnequalCount, 2, "3"},
      {"more values", "DATA\n1 2\n3 4 5\n", DataFault::kUnequalCount, 2, "3 4 5"},
      {"201st case", cases_200 + "anything\n", DataFault::kTooManyCases, 201, "anything"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one table, so each scan must count afresh: "bad item" leaves 2 cases and "two
    // points" then expects 1.
    const LoadOutcome outcome = Scan(c.bytes);
    EXPECT_EQ(outcome.fault, c.fault);
    EXPECT_EQ(outcome.io_error, 0);
    EXPECT_EQ(data_.CaseCount, c.case_count);
    EXPECT_EQ(line_, c.line);
  }
}

TEST_F(ScanDataFileTest, TwoHundredCasesLoad) {
  std::string bytes = "data\r\n";
  // Exactly at the limit; each case holds its own number, so the last one must read 200.
  for (int i = 1; i <= 200; ++i) bytes += std::to_string(i) + "\r\n";
  ASSERT_EQ(Scan(bytes).fault, DataFault::kNone);
  EXPECT_EQ(data_.CaseCount, 200);
  EXPECT_EQ(data_.at(200, 1), 200.0);
}

// Texts are compared exactly, including the two spaces after a full stop.
TEST(DataFaultMessage, GivesTheLoaderTexts) {
  EXPECT_EQ(DataFaultMessage(DataFault::kIdentifier),
            "Invalid identifier in first line.  Must be 'DATA' or 'data'");
  EXPECT_EQ(DataFaultMessage(DataFault::kTooManyCases), "Too many cases");
  EXPECT_EQ(DataFaultMessage(DataFault::kInvalidValue), "Invalid value in data file");
  EXPECT_EQ(DataFaultMessage(DataFault::kTooManyVariables), "Too many variables per line");
  EXPECT_EQ(DataFaultMessage(DataFault::kNoData), "Invalid line.  No data");
  EXPECT_EQ(DataFaultMessage(DataFault::kUnequalCount), "Number of variables per line not equal");
}

// A stream socket whose peer closed with unread input delivers what was sent and then fails
// with ECONNRESET: a read error in the middle of the file.
TEST(ScanDataFile, AReadErrorInTheMiddleGivesDiskReadError) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  // Without a line end after "3 4" the scanner has to read again to finish case 2, and that read
  // is the one that fails.
  const std::string head = "DATA\r\n1 2\r\n3 4";
  ASSERT_EQ(::write(ends[1], head.data(), head.size()), static_cast<ssize_t>(head.size()));
  // Must be sent before ends[1] is closed: with nothing unread, the close would look like a normal
  // end of file.
  ASSERT_EQ(::write(ends[0], "x", 1), 1);  // left unread in the closing end
  ::close(ends[1]);

  pc::TextFile file;
  file.Adopt(ends[0]);
  records::DataMatrix data;
  std::string line;
  const LoadOutcome outcome = ScanDataFile(file, data, line);
  // A failed read is reported through io_error, and unlike a faulty line it leaves its own case
  // uncounted.
  EXPECT_EQ(outcome.io_error, pc::runtime_error::kDiskReadError);
  EXPECT_EQ(data.CaseCount, 1);  // the read of case 2 failed
  EXPECT_EQ(data.at(1, 2), 2.0);
}

}  // namespace
}  // namespace app
