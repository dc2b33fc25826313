/*
 * Checks ReadLine, from the editing keys and length limits to the echo on screen and the way a
 * read ends. The tests queue keys on the headless host, read the line, then compare the returned
 * string with the screen cells and the cursor. The screen keeps the last line as a template for
 * the next read, so the table tests build a new rig for each case. Rows given to TextAt count from
 * 1, while Cursor() counts from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/program_end.h"
#include "screen/screen_fixture.h"

namespace {

using screen_test::ScreenFixture;
using screen_test::ScreenRig;

// Padding to the width read from the screen makes a comparison fail on characters that a removal
// left behind.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(LineEditor, KeysEditTheLineAndItsEcho) {
  struct Case {
    const char* label;
    const char* previous_line;  // typed first, to leave a template; nullptr for none
    const char* keys;
    const char* expected;
  };
  // Typed characters replace the template at the same place: "xy" over "hello" makes it "xyllo",
  // and after Escape, Ctrl-F copies all of that. After "xyz" and two backspaces only x is left,
  // and Ctrl-F copies y and z back. Some literals are split so that a hexadecimal escape does not
  // take in the next letter as a digit.
  const Case cases[] = {
      {"printable characters", nullptr, "abc\r", "abc"},
      {"Enter on an empty line", nullptr, "\r", ""},
      {"code page 437 letters are printable", nullptr, "\x82t\xE9\r", "\x82t\xE9"},
      {"backspace removes the last character", nullptr, "abc\bd\r", "abd"},
      {"backspace on an empty line", nullptr, "\b\ba\r", "a"},
      {"Ctrl-S works as backspace", nullptr, "ab\x13\r", "a"},
      {"Escape removes the whole line", nullptr,
       "abc\x1b"
       "de\r",
       "de"},
      {"Delete removes the whole line", nullptr,
       "abc\x7f"
       "x\r",
       "x"},
      {"Ctrl-A removes the whole line", nullptr,
       "abc\x01"
       "y\r",
       "y"},
      {"other control characters are ignored", nullptr,
       "a\t\x02\x0b\x0c"
       "b\r",
       "ab"},
      {"Ctrl-Z is ignored without the end-of-file check", nullptr,
       "a\x1a"
       "b\r",
       "ab"},
      {"Ctrl-D without a template", nullptr,
       "\x04\x06"
       "a\r",
       "a"},
      {"Ctrl-D copies one template character", "hello", "\x04\x04\r", "he"},
      {"Ctrl-F copies the rest of the template", "hello", "\x06\r", "hello"},
      {"typing overwrites the template", "hello", "J\x06\r", "Jello"},
      {"Ctrl-D brings back a removed character", "hello", "\x06\b\b\x04\r", "hell"},
      {"typing past the template extends it", "ab", "xyz\b\b\x06\r", "xyz"},
      {"Escape keeps the template", "hello", "xy\x1b\x06\r", "xyllo"},
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    int row = 1;
    if (c.previous_line != nullptr) {
      rig.host.Line(c.previous_line);
      rig.screen.ReadLine(255);
      row = 2;
    }
    rig.host.Type(c.keys);
    EXPECT_EQ(rig.screen.ReadLine(255), c.expected) << c.label;
    EXPECT_EQ(host::TextAt(rig.machine.text, row, 1, 10), Padded(c.expected, 10)) << c.label;
    // Cursor() counts from 0, so the same number here names the row below the one just edited.
    EXPECT_EQ(rig.Cursor(), (std::pair{row, 0})) << c.label << ": Enter echoes CR LF";
  }
}

TEST_F(ScreenFixture, TheLineEditorIgnoresThe127thCharacter) {
  // The 126 characters fill row 1 and 46 columns of row 2; column 47 stays blank because b and c
  // are not echoed either.
  host.Type(std::string(126, 'a') + "bc\r");
  EXPECT_EQ(screen.ReadLine(255), std::string(126, 'a'));
  EXPECT_EQ(host::TextAt(machine.text, 2, 46, 2), "a ");
}

TEST_F(ScreenFixture, ReadLineKeepsTheFirstMaxLengthCharacters) {
  host.Line("abcdefghij");
  EXPECT_EQ(screen.ReadLine(4), "abcd");
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 11), "abcdefghij ") << "the whole line is echoed";
}

TEST_F(ScreenFixture, ALowerMaximumInputLengthHoldsForOneRead) {
  screen.state().maximum_input_length = 3;
  // Both lines are queued first: the lowered limit cuts the first to "abc", and that read puts the
  // limit back to 126 for the second.
  host.Line("abcdef").Line("abcdef");
  EXPECT_EQ(screen.ReadLine(255), "abc");
  EXPECT_EQ(screen.state().maximum_input_length, 126);
  EXPECT_EQ(screen.ReadLine(255), "abcdef");
}

TEST_F(ScreenFixture, CtrlZEndsTheLineWhenEndOfFileIsChecked) {
  screen.state().check_end_of_file = true;
  // No Enter is queued: Ctrl-Z alone must end the read.
  host.Type("ab\x1a");
  EXPECT_EQ(screen.ReadLine(255), "ab");
  EXPECT_EQ(Cursor(), (std::pair{0, 2})) << "no line end is echoed";
}

TEST_F(ScreenFixture, TheLineEditorIgnoresExtendedKeys) {
  host.Type("a").Extended(pc::scan::kLeft).Extended(pc::scan::kDelete).Type("b\r");
  EXPECT_EQ(screen.ReadLine(255), "ab");
  // Zero means that both halves of each extended key were taken, so no scan code is left to turn
  // up in the next read.
  EXPECT_EQ(screen.state().pending_scan_code, 0);
}

TEST_F(ScreenFixture, TheEchoFollowsThePromptOnItsRow) {
  screen.Write("File name: ");
  host.Line("DATA.TXT");
  EXPECT_EQ(screen.ReadLine(255), "DATA.TXT");
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 20), "File name: DATA.TXT ");
  // The user saw the prompt before typing.
  ASSERT_FALSE(host.snapshots().empty());
  EXPECT_EQ(host::TextAt(host.snapshots().front().text, 1, 1, 11), "File name: ");
}

// An entry longer than the rest of its row goes on at the start of the next; rubbing it out
// and asking again clear both rows, not the first alone.
TEST(LineEditor, AnEntryThatRanOntoTheNextRowIsClearedWhole) {
  const std::string name(100, 'n');
  struct Case {
    const char* label;
    const char* keys_after_name;  // the keys that take the entry back
    bool ask_again;               // the prompt written again and its line cleared
  };
  const Case cases[] = {
      {"Escape", "\x1b\r", false},
      {"Backspace to the start", nullptr, false},
      {"the prompt asked again", "\r", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScreenRig rig;
    // The prompt takes 20 columns, so 60 of the 100 characters fit on row 5 and 40 run on to row
    // 6.
    const std::string prompt = "Enter a file name:  ";
    rig.screen.MoveCursor(1, 5);
    rig.screen.Write(prompt);
    rig.host.Type(name).Type(c.keys_after_name != nullptr ? c.keys_after_name
                                                          : std::string(100, '\b') + "\r");
    rig.screen.ReadLine(126);
    // Before the prompt is asked again the overrun must be there, or the clearing checked below
    // would prove nothing; in the other cases the keys have already removed it.
    ASSERT_EQ(rig.Rows(6)[5].substr(0, 40), std::string(40, c.ask_again ? 'n' : ' '));
    if (c.ask_again) {
      rig.screen.MoveCursor(1, 5);
      rig.screen.Write(prompt);
      rig.screen.ClearEntryLine();
    }
    EXPECT_EQ(rig.Rows(6)[4], prompt + std::string(80 - prompt.size(), ' '));
    EXPECT_EQ(rig.Rows(6)[5], std::string(80, ' '));
    const auto after_prompt = std::pair{4, static_cast<int>(prompt.size())};
    EXPECT_EQ(rig.Cursor(), c.ask_again ? after_prompt : (std::pair{5, 0}));
  }
}

TEST_F(ScreenFixture, AskingAgainLeavesTheRowBelowAShortEntryAlone) {
  screen.MoveCursor(1, 2);
  screen.Write("kept");
  screen.MoveCursor(1, 1);
  host.Line("short");
  screen.ReadLine(126);
  screen.MoveCursor(1, 1);
  screen.ClearEntryLine();
  EXPECT_EQ(Rows(2, 6), (std::vector<std::string>{"      ", "kept  "}));
}

TEST_F(ScreenFixture, CtrlBreakWhileEditingEndsTheRunWithCaretC) {
  screen.Write("File name: ");
  // The "c" and Enter stay unread: the break comes first, and ^C stands directly after "ab".
  host.Type("ab").CtrlBreak().Type("c\r");
  try {
    screen.ReadLine(255);
    FAIL() << "the run went on after Ctrl-Break";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status(), 255);
  }
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 16), "File name: ab^C ");
  EXPECT_EQ(Cursor(), (std::pair{1, 0}));
}

}  // namespace
