/*
 * Tests for error messages on the text screen, and for a data file that disappears before it is
 * loaded. The host keeps a snapshot of the screen at a wait, while the machine's text shows what
 * remains afterwards; comparing the two tells a message that is cleared from one that stays.
 */
#include "app/report_error.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_loader.h"
#include "app/temp_folder.h"
#include "host/headless/headless_host.h"
#include "pc/program_end.h"

namespace app {
namespace {

class ScreenTest : public testing::Test {
 protected:
  ScreenTest() : host_(clock_), machine_(host_, printer_, clock_), screen_(machine_) {
    screen_.InitScreen();
  }
  std::string Row(const pc::TextVideo& text, int row) {
    // Only trailing blanks are dropped, so expected texts include their indentation and a blank
    // row reads as "".
    std::string line = host::TextAt(text, row, 1, 80);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }

  // The order of these members matters: they are constructed from top to bottom, and machine_ and
  // screen_ are built from members above them.
  pc::VirtualClock clock_;
  host::HeadlessHost host_;
  pc::NoPrinter printer_;
  pc::Machine machine_;
  screen::TextScreen screen_;
};

TEST_F(ScreenTest, ReportErrorShowsSixtyCharactersForTwoSecondsWithABell) {
  screen_.MoveCursor(1, 11);
  screen_.Write("Y variables:  1 2");
  // The arrow and blank plus 57 letters make 60 characters, so TAIL is what must be cut.
  const std::string message = "-> " + std::string(57, 'm') + "TAIL";
  ReportError(screen_, message);

  ASSERT_EQ(host_.snapshots().size(), 1u);
  const host::Snapshot& shown = host_.snapshots()[0];
  EXPECT_EQ(shown.wait, host::Snapshot::Wait::kDelay);
  EXPECT_EQ(shown.delay_ms, 2000u);
  EXPECT_EQ(shown.bells_rung, 1u);
  EXPECT_EQ(Row(shown.text, 22), "    " + message.substr(0, 60));
  EXPECT_EQ(Row(machine_.text, 22), "");
  EXPECT_EQ(Row(machine_.text, 11), "Y variables:  1 2");
}

TEST_F(ScreenTest, ReportDataErrorStaysWithoutBellOrWait) {
  ReportDataError(screen_, "Invalid value in data file", 17, "1 2 three");
  EXPECT_EQ(Row(machine_.text, 22), "    -> Invalid value in data file at case no.:  17");
  EXPECT_EQ(Row(machine_.text, 23), "       Text at this point is:    1 2 three");
  EXPECT_TRUE(host_.snapshots().empty());
  EXPECT_EQ(machine_.text.bells_rung(), 0u);
}

// The existence test passed, then the file went away before the load opened it.
TEST_F(ScreenTest, AFailedOpenDuringTheLoadIsARunTimeError) {
  app_test::TempFolder folder;
  pc::TextFile file;
  records::DataMatrix data;
  try {
    LoadDataFile(screen_, file, (folder.path() / "gone.dat").string(), data);
    FAIL() << "the load went on";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status(), 2);
    // Only the start of the report is compared; what follows "at" is left open.
    EXPECT_TRUE(end.report().starts_with("Runtime error 2 at ")) << end.report();
  }
  EXPECT_EQ(Row(machine_.text, 22), "");
}

}  // namespace
}  // namespace app
