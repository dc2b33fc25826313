/*
 * Checks the text screen's start-up detection, cursor moves, clearing, delays and mode changes on
 * the emulated machine. The fixture has already called InitScreen, so a test that needs other
 * starting conditions changes the text memory and calls it again. The screen's state is both
 * result and input: start-up fills it in, and a test sets text_attribute there for the clearing
 * calls to use. MoveCursor and MoveCursorAbs take column then row from 1, while Cursor() and
 * machine.text.at use row then column from 0.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "screen/screen_fixture.h"

namespace {

using screen_test::ScreenFixture;

TEST_F(ScreenFixture, StartUpFindsAColourVgaInMode3WithTheWholeScreenAsWindow) {
  const screen::ScreenState& state = screen.state();
  EXPECT_EQ(state.mode_word, 3);
  EXPECT_EQ(state.columns, 80);
  EXPECT_EQ(state.last_row, 24);
  EXPECT_EQ(state.video_segment, 0xB800);
  EXPECT_TRUE(state.direct_writes);
  EXPECT_EQ(state.adapter_class, 4);
  EXPECT_EQ(state.ega_class_installed, 4);
  EXPECT_FALSE(state.snow_checking);
  EXPECT_FALSE(state.compaq_or_zenith);
  EXPECT_EQ(state.window.left, 0);
  EXPECT_EQ(state.window.top, 0);
  EXPECT_EQ(state.window.right, 79);
  EXPECT_EQ(state.window.bottom, 24);
  EXPECT_TRUE(state.break_checking);
  EXPECT_FALSE(state.check_end_of_file);
  // The run-time's standard output now reaches the screen through the console device.
  ASSERT_TRUE(machine.has_console());
  machine.console().Write("Hi");
  machine.console().Flush();
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 3), "Hi ");
}

TEST_F(ScreenFixture, StartUpTakesTheAttributeUnderTheCursorWithoutBlink) {
  // Bit 7 is the blink bit: 0x9E without it is 0x1E, which both attributes must hold after
  // start-up.
  machine.text.at(3, 5).attribute = 0x9E;
  machine.text.SetCursor(3, 5);
  screen.InitScreen();
  EXPECT_EQ(screen.state().text_attribute, 0x1E);
  EXPECT_EQ(screen.state().normal_attribute, 0x1E);
}

TEST_F(ScreenFixture, StartUpRepairsTheHiddenCursorTypeSomeBiosesLeave) {
  machine.text.SetCursorShape({0x00, 0x67});
  screen.InitScreen();
  EXPECT_EQ(machine.text.cursor_shape(), (pc::CursorShape{6, 7}));
}

TEST(TextScreenLifetime, TheConsoleAndTheBreakHandlerAreReleasedWithTheScreen) {
  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  pc::NoPrinter printer;
  pc::Machine machine{host, printer, clock};
  {
    // The inner block destroys the screen while the machine lives on, so the machine can be asked
    // what is still attached.
    screen::TextScreen screen{machine};
    screen.InitScreen();
    EXPECT_TRUE(machine.has_console());
  }
  EXPECT_FALSE(machine.has_console());
  machine.keyboard.PressCtrlBreak();  // must not reach the destroyed screen
  // The break still leaves one entry in the keyboard buffer, now that the screen's handler is
  // gone.
  EXPECT_EQ(machine.keyboard.size(), 1u);
}

TEST_F(ScreenFixture, MoveCursorIsWindowRelativeAndIgnoresCellsOutsideTheWindow) {
  struct Case {
    const char* label;
    int column;
    int row;
    std::pair<int, int> expected;  // 0-based row, column
  };
  const Case cases[] = {
      {"top-left", 1, 1, {0, 0}},   {"bottom-right", 80, 25, {24, 79}}, {"row 26", 1, 26, {7, 9}},
      {"column 81", 81, 1, {7, 9}}, {"column 0", 0, 5, {7, 9}},         {"row 0", 5, 0, {7, 9}},
  };
  for (const Case& c : cases) {
    // Set again before each case: a refused move leaves the cursor here, so an expected {7, 9}
    // means that the call did nothing.
    machine.text.SetCursor(7, 9);
    screen.MoveCursor(c.column, c.row);
    EXPECT_EQ(Cursor(), c.expected) << c.label;
  }
}

TEST_F(ScreenFixture, MoveCursorAbsIsOneBasedAndUnchecked) {
  screen.MoveCursorAbs(10, 3);
  EXPECT_EQ(Cursor(), (std::pair{2, 9}));
}

TEST_F(ScreenFixture, ClearWindowBlanksInTheTextAttributeAndHomesTheCursor) {
  machine.text.at(10, 10) = {'X', 0x4F};
  machine.text.SetCursor(10, 11);
  screen.state().text_attribute = 0x1E;
  screen.ClearWindow();
  EXPECT_EQ(machine.text.at(10, 10), (pc::Cell{' ', 0x1E}));
  EXPECT_EQ(machine.text.at(24, 79), (pc::Cell{' ', 0x1E}));
  EXPECT_EQ(Cursor(), (std::pair{0, 0}));
}

TEST_F(ScreenFixture, ClearToLineEndKeepsTheCursorAndTheCellsBeforeIt) {
  screen.Write("abcdef");
  screen.MoveCursorAbs(3, 1);
  // The line feed moves down without going back to column 1, so the digits start at column 3 of
  // row 2.
  screen.Write("\n1234");  // row 2 too, to see that only the cursor row is cleared
  screen.MoveCursorAbs(3, 1);
  // Changed only after the text is written, so 0x70 marks the cells that the clearing touched and
  // 0x07 those it left.
  screen.state().text_attribute = 0x70;
  screen.ClearToLineEnd();
  EXPECT_EQ(Rows(2, 8), (std::vector<std::string>{"ab      ", "  1234  "}));
  EXPECT_EQ(machine.text.at(0, 1).attribute, 0x07);
  EXPECT_EQ(machine.text.at(0, 2).attribute, 0x70);
  EXPECT_EQ(machine.text.at(0, 79).attribute, 0x70);
  EXPECT_EQ(Cursor(), (std::pair{0, 2}));
}

TEST_F(ScreenFixture, DelayMsSleepsOnTheMachineClockAndZeroReturnsAtOnce) {
  screen.DelayMs(0);
  EXPECT_EQ(clock.NowMs(), 0u);
  // A zero delay must not wait through the host: no snapshot is taken and the clock stands still.
  EXPECT_TRUE(host.snapshots().empty());
  screen.DelayMs(2000);
  EXPECT_EQ(clock.NowMs(), 2000u);
  ASSERT_EQ(host.snapshots().size(), 1u);
  EXPECT_EQ(host.snapshots()[0].delay_ms, 2000u);
}

TEST_F(ScreenFixture, SetTextModeClearsTheScreenAndRereadsTheState) {
  struct Case {
    const char* label;
    std::uint16_t mode_word;
    std::uint16_t expected_mode_word;
    std::uint16_t segment;
    bool direct_writes;
  };
  const Case cases[] = {
      {"colour text", 3, 3, 0xB800, true},
      {"40 columns", 1, 1, 0xB800, true},
      {"monochrome text", 7, 7, 0xB000, true},
      // The emulated VGA holds 25 rows only, so detection finds no 43/50-line mode.
      {"50 lines asked", screen::kLinesFlag | 3, 3, 0xB800, true},
      {"graphics", 0x12, 0x12, 0xB800, false},
  };
  for (const Case& c : cases) {
    screen.Write("junk");
    // The text and a window cut to row 11 make sure that the blank screen and full window seen
    // below come from the mode change, not from the case before.
    screen.state().window.bottom = 10;
    screen.SetTextMode(c.mode_word);
    const screen::ScreenState& state = screen.state();
    EXPECT_EQ(state.mode_word, c.expected_mode_word) << c.label;
    EXPECT_EQ(state.video_segment, c.segment) << c.label;
    EXPECT_EQ(state.direct_writes, c.direct_writes) << c.label;
    EXPECT_EQ(state.adapter_class, 4) << c.label;
    EXPECT_EQ(state.last_row, 24) << c.label;
    EXPECT_EQ(state.window.bottom, 24) << c.label;
    EXPECT_EQ(host::TextAt(machine.text, 1, 1, 4), "    ") << c.label;
    EXPECT_EQ(state.text_attribute, 0x07) << c.label;
  }
}

}  // namespace
