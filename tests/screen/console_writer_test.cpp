/*
 * Checks how text written through the screen or the DOS-style console lands in the cells of the
 * emulated text screen, moves its cursor and reacts to Ctrl-Break. Output through `screen` is
 * visible when the call returns, while the console device holds it back until its buffer is full
 * or flushed. Two ways of counting meet here: SetCursor, Cursor and `at` take row then column from
 * 0, TextAt takes them from 1, and MoveCursorAbs takes the column first, from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/program_end.h"
#include "screen/console_device.h"
#include "screen/screen_fixture.h"

namespace {

using screen_test::ScreenFixture;

TEST_F(ScreenFixture, WriterMovesTheCursorForEachControlCharacter) {
  struct Case {
    const char* label;
    std::pair<int, int> start;  // 0-based row, column
    const char* text;
    std::pair<int, int> expected;
  };
  // In the wrapping case a and b fill columns 78 and 79, the cursor moves on at once to the next
  // row, and c leaves it in column 1.
  const Case cases[] = {
      {"printable advances", {3, 10}, "ab", {3, 12}},
      {"carriage return to the left edge", {3, 10}, "ab\r", {3, 0}},
      {"line feed keeps the column", {3, 10}, "\n", {4, 10}},
      {"backspace", {3, 10}, "ab\b", {3, 11}},
      {"backspace stops at the left edge", {3, 0}, "\b\b", {3, 0}},
      {"bell does not move", {3, 10}, "\a", {3, 10}},
      {"past the right edge wraps", {3, 78}, "abc", {4, 1}},
      {"the last column wraps at once", {3, 79}, "a", {4, 0}},
  };
  for (const Case& c : cases) {
    machine.text.SetCursor(c.start.first, c.start.second);
    screen.Write(c.text);
    EXPECT_EQ(Cursor(), c.expected) << c.label;
  }
}

TEST_F(ScreenFixture, WriterWrapsIntoTheNextRowAndBackspaceErasesNothing) {
  screen.state().text_attribute = 0x1E;
  machine.text.SetCursor(0, 76);
  // From column 77, counted from 1, abcd fill the row and e and f go to the next. Backspace only
  // steps back onto the f, which the X then overwrites.
  screen.Write("abcdef\bX");
  EXPECT_EQ(host::TextAt(machine.text, 1, 77, 4), "abcd");
  EXPECT_EQ(host::TextAt(machine.text, 2, 1, 3), "eX ");
  EXPECT_EQ(machine.text.at(1, 1), (pc::Cell{'X', 0x1E}));
  // The cell after the X was not written, so it keeps its old attribute.
  EXPECT_EQ(machine.text.at(1, 2), (pc::Cell{' ', 0x07}));
}

TEST_F(ScreenFixture, LineFeedOnTheBottomRowScrollsWithTheTextAttribute) {
  screen.MoveCursorAbs(1, 24);
  screen.Write("row 24\r\nrow 25");
  // Changed only now, so that the blanks scrolled in can be told from the rows written before.
  screen.state().text_attribute = 0x4F;
  screen.Write("\r\nnew");
  EXPECT_EQ(host::TextAt(machine.text, 23, 1, 6), "row 24");
  EXPECT_EQ(host::TextAt(machine.text, 24, 1, 6), "row 25");
  EXPECT_EQ(host::TextAt(machine.text, 25, 1, 6), "new   ");
  EXPECT_EQ(machine.text.at(24, 3).attribute, 0x4F) << "blank of the new line";
  EXPECT_EQ(machine.text.at(24, 79).attribute, 0x4F);
  EXPECT_EQ(Cursor(), (std::pair{24, 3}));
}

TEST_F(ScreenFixture, WritingTheBottomRightCellScrollsTheScreen) {
  screen.MoveCursorAbs(1, 25);
  // 80 characters fill the bottom row exactly. The cursor wraps as soon as the last cell is
  // written, so the row scrolls up without an 81st character.
  screen.Write(std::string(79, '-') + "+");
  EXPECT_EQ(host::TextAt(machine.text, 24, 79, 2), "-+");
  EXPECT_EQ(host::TextAt(machine.text, 25, 1, 3), "   ");
  EXPECT_EQ(Cursor(), (std::pair{24, 0}));
}

TEST_F(ScreenFixture, BellRingsWithoutWritingACell) {
  screen.Write("a\ab");
  EXPECT_EQ(machine.text.bells_rung(), 1u);
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 3), "ab ");
}

TEST_F(ScreenFixture, WriteNumberHasNoLeadingBlanks) {
  struct Case {
    long value;
    const char* text;
  };
  const Case cases[] = {{0, "0|"}, {42, "42|"}, {-7, "-7|"}, {200, "200|"}};
  for (const Case& c : cases) {
    screen.MoveCursorAbs(1, 1);
    screen.WriteNumber(c.value);
    // The bar shows where the number ended, so a blank before or after it would fail the
    // comparison.
    screen.Write("|");
    EXPECT_EQ(host::TextAt(machine.text, 1, 1, static_cast<int>(std::string(c.text).size())),
              c.text);
  }
}

TEST_F(ScreenFixture, WriteLineEndsWithCarriageReturnAndLineFeed) {
  screen.MoveCursorAbs(5, 3);
  screen.WriteLine("Cases: 12");
  EXPECT_EQ(host::TextAt(machine.text, 3, 5, 9), "Cases: 12");
  EXPECT_EQ(Cursor(), (std::pair{3, 0}));
}

TEST_F(ScreenFixture, ConsoleOutputWaitsInThe128ByteBufferUntilFlushed) {
  pc::TextDevice& console = machine.console();
  console.Write("abc");
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 3), "   ");
  console.Flush();
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 3), "abc");

  // A full buffer goes out by itself: 128 of the 200 characters, then the rest on the flush.
  machine.text.SetCursor(0, 0);
  // The 128 x end in column 48 of row 2, so column 49 stays blank until the flush. The 72 y then
  // take 32 cells there and 40 in row 3, leaving the cursor at column 40.
  console.Write(std::string(128, 'x') + std::string(72, 'y'));
  EXPECT_EQ(host::TextAt(machine.text, 2, 48, 2), "x ");
  console.Flush();
  EXPECT_EQ(host::TextAt(machine.text, 2, 48, 2), "xy");
  EXPECT_EQ(Cursor(), (std::pair{2, 40}));
}

TEST_F(ScreenFixture, CtrlBreakEndsTheRunAtTheNextFlushWithCaretCAndStatus255) {
  // Keys on both sides of the break show that those typed before and after it are dropped alike.
  machine.keyboard.Push('a');
  machine.keyboard.PressCtrlBreak();
  machine.keyboard.Push('b');
  try {
    screen.Write("Number of cases: ");
    FAIL() << "the run went on after Ctrl-Break";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status(), 255);
    EXPECT_EQ(end.report(), "");
  }
  // The text is out in full before the break takes effect: 17 characters, then ^C, then an
  // untouched cell.
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 20), "Number of cases: ^C ");
  EXPECT_EQ(Cursor(), (std::pair{1, 0}));
  EXPECT_TRUE(machine.keyboard.empty()) << "the BIOS buffer is emptied";
}

TEST_F(ScreenFixture, CtrlBreakIsIgnoredWhileBreakCheckingIsOff) {
  screen.state().break_checking = false;
  machine.keyboard.PressCtrlBreak();
  EXPECT_NO_THROW(screen.Write("x"));
  // With checking off the break does not end the run but waits in the keyboard buffer like a key.
  EXPECT_EQ(screen.GetKey(), 3) << "key word 0 still reads as Ctrl-C";
}

}  // namespace
