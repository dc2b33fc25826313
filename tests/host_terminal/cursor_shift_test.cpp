/*
 * Checks that terminal output written for a screen in the top left corner comes out addressed to a
 * place further down and to the right. Shifted sends one string through a fresh CursorShift, with
 * SetOrigin called before Shift, and the tests compare the bytes that come out. The last test runs
 * no shifter: it asks CursorShiftMoves whether a terminal entry's cursor strings have the forms
 * that can be shifted.
 */
#include "host/terminal/cursor_shift.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// A new shifter for each call, so a sequence left open by one case cannot reach the next.
std::string Shifted(int top_row, int left_column, std::string_view bytes) {
  CursorShift shift;
  shift.SetOrigin(top_row, left_column);
  std::string out;
  shift.Shift(bytes, out);
  return out;
}

TEST(CursorShiftTest, AbsoluteMovesGetTheOriginAndAllElsePasses) {
  struct Case {
    const char* label;
    std::string_view bytes;
    std::string expected;  // at origin (17, 60)
  };
  // Positions in sequences count from 1 and the origin is added to them: row 3 becomes 3 + 17 =
  // 20, column 10 becomes 10 + 60 = 70, and a 0 or missing number counts as 1, giving 18 and 61. A
  // carriage return has no number to change, so a move of 60 to the right follows it.
  const Case cases[] = {
      {"cup", "\x1b[3;10Hab", "\x1b[20;70Hab"},
      {"hvp", "\x1b[3;10f", "\x1b[20;70f"},
      {"home, left-out numbers meaning 1", "\x1b[H\x1b[;5H\x1b[4H",
       "\x1b[18;61H\x1b[18;65H\x1b[21;61H"},
      {"0 means 1", "\x1b[0;0H", "\x1b[18;61H"},
      {"vpa", "\x1b[25d", "\x1b[42d"},
      {"cha and hpa", "\x1b[7G\x1b[7`", "\x1b[67G\x1b[67`"},
      {"the scrolling region's rows", "\x1b[1;26r", "\x1b[18;43r"},
      {"carriage return goes on to the left column", "a\rb", "a\r\x1b[60Cb"},
      {"nel too",
       "\x1b"
       "Ex",
       "\x1b"
       "E\x1b[60Cx"},
      {"relative moves", "\x1b[3A\x1b[2B\x1b[5C\x1b[D\n\b", "\x1b[3A\x1b[2B\x1b[5C\x1b[D\n\b"},
      {"erases and colours", "\x1b[K\x1b[2J\x1b[5X\x1b[38;5;208;48;5;16m",
       "\x1b[K\x1b[2J\x1b[5X\x1b[38;5;208;48;5;16m"},
      {"private modes, whatever their final byte", "\x1b[?1049h\x1b[?25l\x1b[?1;2r",
       "\x1b[?1049h\x1b[?25l\x1b[?1;2r"},
      {"a window operation", "\x1b[22;0;0t", "\x1b[22;0;0t"},
      {"cup with three numbers is not ours", "\x1b[1;2;3H", "\x1b[1;2;3H"},
      {"a region without its bottom is the terminal's", "\x1b[5r\x1b[r", "\x1b[5r\x1b[r"},
      {"a colour set by OSC, ended by BEL or ST",
       "\x1b]4;1;rgb:aa/00/00\x07\x1b]4;2;rgb:00/aa/00\x1b\\\x1b[H",
       "\x1b]4;1;rgb:aa/00/00\x07\x1b]4;2;rgb:00/aa/00\x1b\\\x1b[18;61H"},
      {"UTF-8 text, continuation bytes of C1's values among it", "\xe2\x95\x9b\xc2\x9b",
       "\xe2\x95\x9b\xc2\x9b"},
      {"character sets", "\x1b(B\x1b)0", "\x1b(B\x1b)0"},
      {"a control inside a sequence ends it", "\x1b[1\rx", "\x1b[1\r\x1b[60Cx"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shifted(17, 60, c.bytes), c.expected) << c.label;
}

TEST(CursorShiftTest, WithoutAnOriginNothingChanges) {
  // The literal is broken before E because a hex escape takes in every hex digit after it.
  const std::string bytes =
      "\x1b[3;10Hab\rc\x1b"
      "E\x1b[1;26r";
  // The carriage return must pass bare here: terminals read a move right by 0 as a move by 1.
  EXPECT_EQ(Shifted(0, 0, bytes), bytes);
}

TEST(CursorShiftTest, ASequenceSplitBetweenWritesIsShiftedWhole) {
  const std::string bytes = "ab\x1b[12;34Hc\x1b]4;1;rgb:aa/00/00\x1b\\d\x1b[5d";
  const std::string whole = Shifted(2, 3, bytes);
  // Both ends are included, so either write may be empty, and the cuts also fall between ESC and
  // "[", inside a number and inside the OSC's ST.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    CursorShift shift;
    shift.SetOrigin(2, 3);
    std::string out;
    shift.Shift(std::string_view(bytes).substr(0, cut), out);
    shift.Shift(std::string_view(bytes).substr(cut), out);
    EXPECT_EQ(out, whole) << "cut at " << cut;
  }
  // Checked against a literal too, since the loop only shows that split and whole agree: 12 + 2 =
  // 14, 34 + 3 = 37, 5 + 2 = 7.
  EXPECT_EQ(whole, "ab\x1b[14;37Hc\x1b]4;1;rgb:aa/00/00\x1b\\d\x1b[7d");
}

TEST(CursorShiftTest, OnlyEntriesWhoseMovesItShiftsAreShifted) {
  // The initializers go by position and must follow the order of the struct's fields. In terminfo,
  // %i adds 1 to the first two parameters, which makes these addresses 1-based.
  const CursorMoves xterm{"\x1b[%i%p1%d;%p2%dH",
                          "\x1b[H",
                          "\r",
                          "\x1b[%i%p1%dG",
                          "\x1b[%i%p1%dd",
                          "\x1b[%i%p1%d;%p2%dr",
                          "\x1b"
                          "E",
                          "",
                          ""};
  struct Case {
    const char* label;
    CursorMoves moves;
    bool shifted;
  };
  CursorMoves vt100 = xterm;
  // $<5> is terminfo's padding, a delay and not bytes of the sequence, so the move still has the
  // accepted form.
  vt100.cursor_address = "\x1b[%i%p1%d;%p2%dH$<5>";
  vt100.column_address = vt100.row_address = "";
  CursorMoves linux_console = xterm;
  linux_console.newline = "\r\n";
  CursorMoves hpa_by_grave = xterm;
  hpa_by_grave.column_address = "\x1b[%i%p1%d`";
  CursorMoves adm3a = xterm;
  // This form sends row and column as single characters with a space's code added, so row 3 goes
  // out as 32 + 3 = 35, "#", and there are no decimal numbers to shift.
  adm3a.cursor_address = "\x1b=%p1%' '%+%c%p2%' '%+%c";
  CursorMoves lower_left = xterm;
  lower_left.lower_left = "\x1b[999H";
  CursorMoves no_cup = xterm;
  no_cup.cursor_address = "";
  no_cup.memory_address = "\x1b[%i%p1%d;%p2%dH";
  CursorMoves odd_row_address = xterm;
  odd_row_address.row_address = "\x1b[%p1%dd";  // not 1-based
  const Case cases[] = {
      {"xterm", xterm, true},
      {"vt100: padding, no hpa or vpa", vt100, true},
      {"the Linux console", linux_console, true},
      {"hpa by HPA", hpa_by_grave, true},
      {"a cup of another form", adm3a, false},
      {"a move to the last row", lower_left, false},
      {"memory addressing", no_cup, false},
      {"a vpa of another form", odd_row_address, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorShiftMoves(c.moves), c.shifted) << c.label;
}

}  // namespace
}  // namespace host
