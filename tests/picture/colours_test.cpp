/*
 * Checks how the 16 CGA colours are mapped to what a terminal can show. PlanColours turns a
 * terminal's abilities into a method and a table indexed by CGA colour, and SgrColour turns an
 * entry of that plan into escape sequence parameters. The tests go through the methods from exact
 * colours down to eight colours with bold, then through the parameters for the same kinds of
 * terminal.
 */
#include "picture/colours.h"

#include <gtest/gtest.h>

namespace picture {
namespace {

TEST(ColoursTest, DirectColourTerminalGetsTheExactColours) {
  // The braces hold the number of colours, whether they are direct and whether they can be
  // redefined.
  const ColourPlan plan = PlanColours({0x1000000, true, false});
  EXPECT_EQ(plan.method, ColourMethod::kDirect);
  EXPECT_EQ(plan.colours[6].number, 0xAA5500);  // brown
  EXPECT_EQ(plan.colours[9].number, 0x5555FF);
  EXPECT_FALSE(plan.colours[15].bold);
}

// The nearest xterm colour of each CGA colour: all 16 distinct, so that nothing merges, and
// the slots that a terminal able to redefine colours is given.
constexpr int kNearest[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};

TEST(ColoursTest, NearestOf256) {
  const ColourPlan plan = PlanColours({256, false, false});
  EXPECT_EQ(plan.method, ColourMethod::kNearest256);
  // For example brown, 0xAA5500, gets 130 = 16 + 3 * 36 + 1 * 6 + 0, the cube entry with levels
  // 175, 95 and 0.
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(plan.colours[static_cast<std::size_t>(colour)].number, kNearest[colour])
        << "CGA colour " << colour;
  }
}

TEST(ColoursTest, RedefinableTerminalUsesTheNearestSlots) {
  const ColourPlan with_256 = PlanColours({256, false, true});
  EXPECT_EQ(with_256.method, ColourMethod::kRedefined);
  EXPECT_EQ(with_256.colours[6].number, kNearest[6]);
  // Slot 19, the nearest of 256 for blue, does not exist among 16 colours, so the ANSI number is
  // used.
  const ColourPlan with_16 = PlanColours({16, false, true});
  EXPECT_EQ(with_16.method, ColourMethod::kRedefined);
  EXPECT_EQ(with_16.colours[1].number, 4);  // CGA blue is ANSI colour 4
}

// Colour 9 is binary 1001: its low bits 001 swap to 100, which is 4. The bright bit then gives 4 +
// 8 = 12 with 16 colours, or 4 with bold with 8.
struct AnsiRow {
  int cga;
  TerminalColour ansi16;
  TerminalColour ansi8;
};
// CGA numbers red in bit 2 and blue in bit 0, ANSI the other way round.
constexpr AnsiRow kAnsi[] = {
    {0, {0, false}, {0, false}},  {1, {4, false}, {4, false}}, {4, {1, false}, {1, false}},
    {6, {3, false}, {3, false}},  {7, {7, false}, {7, false}}, {8, {8, false}, {0, true}},
    {9, {12, false}, {4, true}},  {12, {9, false}, {1, true}}, {14, {11, false}, {3, true}},
    {15, {15, false}, {7, true}},
};

TEST(ColoursTest, AnsiTerminalsGetTheCorrespondingColour) {
  const ColourPlan sixteen = PlanColours({16, false, false});
  const ColourPlan eight = PlanColours({8, false, false});
  EXPECT_EQ(sixteen.method, ColourMethod::kAnsi16);
  EXPECT_EQ(eight.method, ColourMethod::kAnsi8);
  for (const AnsiRow& row : kAnsi) {
    EXPECT_EQ(sixteen.colours[static_cast<std::size_t>(row.cga)], row.ansi16)
        << "CGA colour " << row.cga;
    EXPECT_EQ(eight.colours[static_cast<std::size_t>(row.cga)], row.ansi8)
        << "CGA colour " << row.cga;
  }
}

TEST(ColoursTest, SgrSelectsTheColourOutsideTheTerminalLibrary) {
  EXPECT_EQ(SgrColour(PlanColours({0x1000000, true, false}), 6, false), "38;2;170;85;0");
  // A redefinable terminal still gets the exact colour here, not its slot number; true asks for
  // the background, 48 instead of 38.
  EXPECT_EQ(SgrColour(PlanColours({256, false, true}), 1, true), "48;2;0;0;170");
  EXPECT_EQ(SgrColour(PlanColours({256, false, false}), 6, false), "38;5;130");
  // Bright ANSI colours count from 90, so colour 9, ANSI 12, gives 90 + 4.
  EXPECT_EQ(SgrColour(PlanColours({16, false, false}), 9, false), "94");
  EXPECT_EQ(SgrColour(PlanColours({16, false, false}), 1, true), "44");
  // Bold is not part of the string: yellow yields the 33 of brown, and the plan's bold flag
  // carries the difference.
  EXPECT_EQ(SgrColour(PlanColours({8, false, false}), 14, false), "33");
  EXPECT_EQ(SgrColour(PlanColours({0, false, false}), 14, false), "");
}

}  // namespace
}  // namespace picture
