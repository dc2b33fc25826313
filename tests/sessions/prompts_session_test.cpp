/*
 * Runs the program from its first prompt to its end with every answer queued beforehand, then
 * checks the rows of the screen, the messages and the bells. A test queues the file name, the
 * entries in the order they are asked and, where the run is to reach the plot, the keys that leave
 * it; only then does it call Run and look at what the session recorded. Bells add up over a
 * session, so each refused case gets a session of its own. Data files are written to a temporary
 * folder that lives as long as the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "sessions/session_support.h"

namespace session {
namespace {

// Four variables, three cases.
constexpr std::string_view kFourByThree = "DATA\r\n1 10 -5 7\r\n2 20 5 7\r\n3 30 0 7\r\n";

// The entries after the file name that make a run pass every prompt.
const std::vector<std::string> kGoodEntries = {"2", "1", "up", "across", "title", "", ""};

TEST(PromptSession, LaysOutTheScreenAndEndsAfterTheEntries) {
  app_test::TempFolder folder;
  // The temp folder's path is far longer than 20 characters: the name is used whole.
  const std::string path = folder.Write("four_by_three.dat", kFourByThree);
  Session session;
  session.Line(path).Line("2 3").Line("1").Line("Height").Line("Time").Line("Growth");
  // The two ranges are answered differently on purpose: an empty entry is accepted for the
  // vertical one, and "0 50" gives the horizontal one a low and a high value.
  session.Line("").Line("0 50").ThenQuitAfterThePlot();
  EXPECT_EQ(session.Run(), 0);
  EXPECT_EQ(session.report(), "");
  // Element 0 is screen row 1, so the blank elements count: they put the file name on row 5, the Y
  // prompt on row 11 and the message line on row 22, the rows the other tests name. A prompt left
  // empty is expected without the two blanks that otherwise stand before its entry.
  const std::vector<std::string> expected = {
      "",
      "",
      "         KELVORAN High Resolution Scatter Plot (Version 1.1)",
      "",
      "Enter KELVORAN DATA file name:  " + path,
      "",
      "    File contains",
      "       No. vars :  4",
      "       No. cases:  3",
      "",
      "Y variables:  2 3",
      "X variable :  1",
      "",
      "Vertical Label  :  Height",
      "Horizontal Label:  Time",
      "Title:  Growth",
      "",
      "Vertical Range (low high)  :",
      "Horizontal Range (low high):  0 50",
      "",
      std::string(36, '-') + "Messages" + std::string(36, '-'),
      "",
      "",
  };
  for (int row = 1; row <= static_cast<int>(expected.size()); ++row) {
    EXPECT_EQ(session.EntryRow(row), expected[static_cast<std::size_t>(row) - 1]) << "row " << row;
  }
  EXPECT_TRUE(session.Messages().empty());
  EXPECT_EQ(session.bells_rung(), 0u);
}

// The last string in `faulty` is the refused one; those before it are good answers that lead to
// its prompt, so `faulty` holds `prompt` + 1 strings.
struct EntryFaultCase {
  const char* name;
  // Typed after the file name; the run then goes on with kGoodEntries from the same prompt.
  std::vector<std::string> faulty;
  // Index into kGoodEntries of the prompt the faulty entries answer.
  std::size_t prompt;
  // One refused entry can give several messages: "9 0" names two variables that do not exist and
  // is reported twice.
  std::vector<std::string> messages;
  // The row of that prompt, and how it reads when it is asked again.
  int row;
  std::string asked_again;
};

TEST(PromptSession, RefusedEntriesAreReportedAndAskedAgain) {
  const std::string kInvalidVariable = "-> Invalid variable number";
  const std::string kInvalidColumns = "-> Invalid column number(s) entered";
  const std::string kInvalidValues = "-> Invalid values";
  const std::string kIncorrect = "-> Incorrect number of values.  Enter a low and high value";
  const std::string kInvalidRange = "-> Invalid range.  Try again";
  const std::string y_prompt = "Y variables:";
  const std::string x_prompt = "X variable :";
  const std::string v_prompt = "Vertical Range (low high)  :";
  const std::string h_prompt = "Horizontal Range (low high):";
  // The file has variables 1 to 4, which makes 5, 9 and 0 invalid. $10000 is hexadecimal for
  // 65536, the first value that no longer fits in 16 bits.
  const EntryFaultCase cases[] = {
      {"y beyond the variables", {"2 9"}, 0, {kInvalidVariable}, 11, y_prompt},
      {"y of 9 and 0", {"9 0"}, 0, {kInvalidVariable, kInvalidVariable}, 11, y_prompt},
      {"y of -0.5 truncates to 0", {"-0.5"}, 0, {kInvalidVariable}, 11, y_prompt},
      {"y beyond 16 bits", {"70000"}, 0, {kInvalidVariable}, 11, y_prompt},
      {"y empty", {""}, 0, {kInvalidColumns}, 11, y_prompt},
      {"y trailing blank", {"1 2 3 "}, 0, {kInvalidColumns}, 11, y_prompt},
      {"y not a number", {"1 b"}, 0, {kInvalidColumns}, 11, y_prompt},
      {"y four numbers", {"1 2 3 4"}, 0, {"-> Too many y variables"}, 11, y_prompt},
      {"x empty", {"2", ""}, 1, {"-> Invalid value"}, 12, x_prompt},
      {"x after a comma", {"2", ",1"}, 1, {"-> Invalid value"}, 12, x_prompt},
      {"x with a point", {"2", "1.0"}, 1, {"-> Invalid value"}, 12, x_prompt},
      {"x beyond the variables", {"2", "5"}, 1, {kInvalidVariable}, 12, x_prompt},
      {"x of 0", {"2", "0"}, 1, {kInvalidVariable}, 12, x_prompt},
      {"x beyond 16 bits", {"2", "99999"}, 1, {kInvalidVariable}, 12, x_prompt},
      {"x of $10000", {"2", "$10000"}, 1, {kInvalidVariable}, 12, x_prompt},
      {"range of one value", {"2", "1", "", "", "", "3"}, 5, {kIncorrect}, 18, v_prompt},
      {"range of three values", {"2", "1", "", "", "", "1 2 3"}, 5, {kIncorrect}, 18, v_prompt},
      {"range trailing blank", {"2", "1", "", "", "", "1 2 "}, 5, {kInvalidValues}, 18, v_prompt},
      {"range not a number", {"2", "1", "", "", "", "1 y"}, 5, {kInvalidValues}, 18, v_prompt},
      {"range low above high", {"2", "1", "", "", "", "5 1"}, 5, {kInvalidRange}, 18, v_prompt},
      {"range to the unset bound",
       {"2", "1", "", "", "", "5 -1.0E30"},
       5,
       {kInvalidRange, kInvalidRange},
       18,
       v_prompt},
      {"horizontal range", {"2", "1", "", "", "", "", "9 8"}, 6, {kInvalidRange}, 19, h_prompt},
  };
  app_test::TempFolder folder;
  const std::string path = folder.Write("data.dat", kFourByThree);
  for (const EntryFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.Line(path);
    for (const std::string& entry : c.faulty) session.Line(entry);
    // For "x of 0" the faulty entries are "2" and "0" with prompt 1, so this loop goes on with
    // "1", "up" and the rest; Y is not answered again.
    for (std::size_t i = c.prompt; i < kGoodEntries.size(); ++i) session.Line(kGoodEntries[i]);
    session.ThenQuitAfterThePlot();
    ASSERT_EQ(session.Run(), 0);
    // No key left over means that the refused prompt was asked once more and no prompt after it
    // was skipped.
    EXPECT_EQ(session.host().keys_left(), 0u);

    const std::vector<ShownMessage> shown = session.Messages();
    // This has to stop the test on a mismatch: the loop below indexes both lists with the same
    // `i`, and `last` would wrap round if no message had been shown.
    ASSERT_EQ(shown.size(), c.messages.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.messages[i]) << "message " << i;
      EXPECT_EQ(shown[i].delay_ms, 2000u);
      EXPECT_EQ(shown[i].bells_rung, i + 1) << "one bell per message";
    }
    // Asked again: the message line is cleared and the prompt rewritten without the entry.
    const std::size_t last = shown.size() - 1;
    EXPECT_EQ(session.RowAfterMessage(last, 22), "");
    EXPECT_EQ(session.RowAfterMessage(last, c.row), c.asked_again);
    EXPECT_EQ(session.EntryRow(22), "");
  }
}

TEST(PromptSession, AnXVariableOfHexadecimalATakesTheTenthVariable) {
  app_test::TempFolder folder;
  const std::string path = folder.Write("ten.dat", "DATA\n1 2 3 4 5 6 7 8 9 10\n");
  Session session;
  // $A is hexadecimal 10, the last column of this file. The blanks before it and the 5 after it do
  // not make the entry invalid, and the five empty lines answer the three labels and the two
  // ranges.
  session.Line(path).Line("1").Line("  $A 5").Line("").Line("").Line("").Line("").Line("");
  session.ThenQuitAfterThePlot();
  EXPECT_EQ(session.Run(), 0);
  EXPECT_TRUE(session.Messages().empty());
}

// Only the first 30 characters of the X entry are kept: here "1" of a typed "12".
TEST(PromptSession, TheXEntryKeepsItsFirstThirtyCharacters) {
  app_test::TempFolder folder;
  const std::string path = folder.Write("data.dat", kFourByThree);
  Session session;
  // 29 blanks and "12" make 31 characters; cutting at 30 drops the "2" and leaves variable 1,
  // which the file has.
  session.Line(path).Line("2").Line(std::string(29, ' ') + "12");
  for (std::size_t i = 2; i < kGoodEntries.size(); ++i) session.Line(kGoodEntries[i]);
  session.ThenQuitAfterThePlot();
  EXPECT_EQ(session.Run(), 0);
  // Variable 12 would be refused; the echo still shows all that was typed.
  EXPECT_TRUE(session.Messages().empty());
  EXPECT_EQ(session.EntryRow(12), "X variable :  " + std::string(29, ' ') + "12");
}

TEST(FileNameSession, AnEmptyNameEndsTheRun) {
  Session session;
  // Nothing is queued after the empty line because the run ends at this prompt, still with status
  // 0.
  session.Line("");
  EXPECT_EQ(session.Run(), 0);
  const std::vector<ShownMessage> shown = session.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "-> Program terminated.  Please try again with a file name.");
  EXPECT_EQ(session.last_message(), "Program terminated.  Please try again with a file name.");
  EXPECT_EQ(shown[0].delay_ms, 2000u);
  EXPECT_EQ(shown[0].bells_rung, 1u);
  EXPECT_EQ(session.Row(22), "");  // cleared after its two seconds
  EXPECT_EQ(session.Row(8), "");   // nothing was loaded
}

TEST(FileNameSession, AMissingFileOrAFolderIsAskedAgain) {
  app_test::TempFolder folder;
  const std::string path = folder.Write("data.dat", kFourByThree);
  // A name of blanks only is not an empty name: it is refused as a missing file and asked again,
  // where an empty one ends the run. The explicit std::string gives the braced list a single
  // element type, which the loop needs.
  for (const std::string& wrong :
       {(folder.path() / "missing.dat").string(), folder.path().string(), std::string("   ")}) {
    SCOPED_TRACE(wrong);
    Session session;
    session.Line(wrong).Line(path);
    for (const std::string& entry : kGoodEntries) session.Line(entry);
    session.ThenQuitAfterThePlot();
    EXPECT_EQ(session.Run(), 0);
    const std::vector<ShownMessage> shown = session.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "-> File does not exist.  Enter a correct file name.");
    EXPECT_EQ(shown[0].delay_ms, 2000u);
    EXPECT_EQ(shown[0].bells_rung, 1u);
    EXPECT_EQ(session.RowAfterMessage(0, 5), "Enter KELVORAN DATA file name:");
    // The count comes from the second answer, so the good file was loaded after the refusal.
    EXPECT_EQ(session.EntryRow(8), "       No. vars :  4");
    EXPECT_EQ(session.last_message(), "") << "Quit leaves no message";
  }
}

TEST(FileNameSession, ALongMissingNameLeavesNoFragmentWhenAskedAgain) {
  app_test::TempFolder folder;
  const std::string path = folder.Write("data.dat", kFourByThree);
  std::string wrong = (folder.path() / "").string();
  // Joining "" to the folder leaves a separator at the end, so the padding becomes a file name
  // inside it. The subtraction is unsigned: the folder's path must not exceed 126 characters. The
  // prompt and its two blanks take 32 of 80 columns, so 48 characters of the name fit on row 5 and
  // 78 run on to row 6.
  wrong += std::string(126 - wrong.size(), 'x');
  Session session;
  session.Line(wrong).Line(path);
  for (const std::string& entry : kGoodEntries) session.Line(entry);
  session.ThenQuitAfterThePlot();
  ASSERT_EQ(session.Run(), 0);
  EXPECT_EQ(session.RowAfterMessage(0, 5), "Enter KELVORAN DATA file name:");
  EXPECT_EQ(session.RowAfterMessage(0, 6), "") << "the name's second row";
  EXPECT_EQ(session.EntryRow(6), "");
}

}  // namespace
}  // namespace session
