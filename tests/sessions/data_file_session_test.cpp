#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/report_error.h"
#include "app/temp_folder.h"
#include "sessions/session_support.h"

namespace session {
namespace {

struct DataFaultCase {
  const char* name;
  std::string bytes;
  std::string row_22;
  std::string row_23;
  std::string last_word;  // after the run, on standard error
};

// A data fault is shown on rows 22 and 23, with no bell and no wait, and ends the run with
// the data fault status; the report is still there afterwards, and is the run's last word.
TEST(DataFileSession, AFaultyFileIsReportedAndEndsTheRun) {
  std::string cases_200 = "DATA\r\n";
  for (int i = 0; i < 200; ++i) cases_200 += "1,2\r\n";
  const std::string long_line = "1 2 3 4 5 6 7 8 9 10 11 " + std::string(200, '9');
  const std::string text = "       Text at this point is:    ";
  const DataFaultCase cases[] = {
      {"201st case", cases_200 + "whatever\r\n", "    -> Too many cases at case no.:  201",
       text + "whatever", "Too many cases at case no. 201: whatever"},
      {"invalid value", "DATA\r\n1 2\r\n3 4..5\r\n",
       "    -> Invalid value in data file at case no.:  2", text + "3 4..5",
       "Invalid value in data file at case no. 2: 3 4..5"},
      {"eleven values", "DATA\r\n" + long_line + "\r\n",
       "    -> Too many variables per line at case no.:  1",
       // Only the first 120 characters of the line are shown; they run on into row 24.
       text + long_line.substr(0, 80 - text.size()),
       "Too many variables per line at case no. 1: " + long_line.substr(0, 120)},
      {"empty line", "DATA\r\n1 2\r\n\r\n3 4\r\n", "    -> Invalid line.  No data at case no.:  2",
       TrimRight(text), "Invalid line.  No data at case no. 2"},
      {"unequal count", "DATA\r\n1 2\r\n3 4\r\n5\r\n",
       "    -> Number of variables per line not equal at case no.:  3", text + "5",
       "Number of variables per line not equal at case no. 3: 5"},
  };
  app_test::TempFolder folder;
  for (const DataFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.Line(folder.Write("faulty.dat", c.bytes));
    EXPECT_EQ(session.Run(), app::kDataFaultStatus);
    EXPECT_EQ(session.report(), "");
    EXPECT_EQ(session.last_message(), c.last_word);
    EXPECT_EQ(session.Row(22), c.row_22);
    EXPECT_EQ(session.Row(23), c.row_23);
    EXPECT_EQ(session.bells_rung(), 0u);
    EXPECT_TRUE(session.Messages().empty()) << "no two-second wait";
    EXPECT_EQ(session.Row(8), "") << "the counts are not shown";
  }
}

TEST(DataFileSession, TheReportShowsAtMost120CharactersOfTheLine) {
  const std::string line = "1 2 3 4 5 6 7 8 9 10 11 " + std::string(200, '9');
  app_test::TempFolder folder;
  Session session;
  session.Line(folder.Write("long.dat", "DATA\n" + line + "\n"));
  EXPECT_EQ(session.Run(), app::kDataFaultStatus);
  EXPECT_EQ(session.last_message(),
            "Too many variables per line at case no. 1: " + line.substr(0, 120));
  // The line starts at column 34 of row 23: 47 characters there, the other 73 on row 24.
  EXPECT_EQ(session.At(23, 34, 47) + session.Row(24), line.substr(0, 120));
}

TEST(DataFileSession, ABadIdentifierIsAMessageOfTwoSeconds) {
  app_test::TempFolder folder;
  for (const char* bytes : {"", "Data\r\n1 2\r\n", "DAT\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    Session session;
    session.Line(folder.Write("bad.dat", bytes));
    EXPECT_EQ(session.Run(), app::kDataFaultStatus);
    const std::vector<ShownMessage> shown = session.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Invalid identifier in first line.  Must be 'DATA' or 'data'");
    EXPECT_EQ(session.last_message(), shown[0].text);
    EXPECT_EQ(shown[0].delay_ms, 2000u);
    EXPECT_EQ(shown[0].bells_rung, 1u);
    EXPECT_EQ(session.Row(22), "");
    EXPECT_EQ(session.Row(23), "");
  }
}

TEST(DataFileSession, AByteOrderMarkBeforeTheIdentifierLoadsAsWithout) {
  app_test::TempFolder folder;
  Session session;
  session.Line(folder.Write("bom.dat",
                            "\xEF\xBB\xBF"
                            "DATA\r\n1 2 3\r\n4 5 6\r\n"));
  session.host().CtrlBreak();  // at the Y prompt
  EXPECT_EQ(session.Run(), 255);
  EXPECT_EQ(session.Row(8), "       No. vars :  3");
  EXPECT_EQ(session.Row(9), "       No. cases:  2");
}

TEST(DataFileSession, AFileOfOnlyItsIdentifierIsRefusedAtTheCounts) {
  app_test::TempFolder folder;
  Session session;
  session.Line(folder.Write("empty.dat", "DATA\r\n"));
  EXPECT_EQ(session.Run(), app::kDataFaultStatus);
  EXPECT_EQ(session.Row(8), "       No. vars :  0");
  EXPECT_EQ(session.Row(9), "       No. cases:  0");
  const std::vector<ShownMessage> shown = session.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "-> The data file holds no cases.  Nothing to plot.");
  EXPECT_EQ(session.last_message(), "The data file holds no cases.  Nothing to plot.");
  EXPECT_EQ(shown[0].delay_ms, 2000u);
  EXPECT_EQ(shown[0].bells_rung, 1u);
  EXPECT_EQ(session.Row(11), "") << "no Y prompt";
}

// The process's own memory image opens for reading, but reading it from offset 0 fails: a read
// error during the load, after the existence test has passed.
TEST(DataFileSession, AFailedReadEndsTheRunWithARunTimeError) {
  Session session;
  session.Line("/proc/self/mem");
  EXPECT_EQ(session.Run(), 100);
  EXPECT_TRUE(session.report().starts_with("Runtime error 100 at ")) << session.report();
  EXPECT_TRUE(session.report().ends_with(".")) << session.report();
  EXPECT_TRUE(session.Messages().empty()) << "no message of the program's own";
}

}  // namespace
}  // namespace session
