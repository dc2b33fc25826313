/*
 * Checks direct drawing into the text buffer: strings, framed boxes, saved regions, attribute
 * mapping and cursor hiding. Each test acts through the fixture's DirectScreen and reads the
 * result back from the machine's text memory. WriteAt takes row then column, the box and region
 * calls take left, top, right, bottom, all from 1, while machine.text.at and Cursor() count from
 * 0. A region buffer holds bytes of the machine's heap until a restore with release gives them
 * back.
 */
#include "screen/direct_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_fixture.h"

namespace {

using screen_test::ScreenFixture;

// Plain characters for the frame, so that expected screens read as text.
constexpr screen::FrameSet kAsciiFrame{'+', '+', '+', '+', '-', '|'};

struct DirectScreenFixture : ScreenFixture {
  // Every cell different: a letter from its column and an attribute from its row.
  void FillPattern() {
    for (int row = 0; row < pc::TextVideo::kRows; ++row) {
      for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
        // Both values follow the position: row 24, column 79 gives 'Z' and 24 * 9 + 79 = 295,
        // which the cast cuts to 39.
        machine.text.at(row, column) = {static_cast<std::uint8_t>('A' + (row + column) % 26),
                                        static_cast<std::uint8_t>(row * 9 + column)};
      }
    }
  }

  // The base class is built first, so the screen has already run InitScreen when this member takes
  // it.
  screen::DirectScreen direct{screen};
};

TEST_F(DirectScreenFixture, WriteAtRunsOnIntoTheNextRowAndLeavesTheCursor) {
  machine.text.SetCursor(4, 4);
  // Columns 78 to 80 take "Qui"; the fourth character has no cell left there and goes to row 2,
  // column 1.
  direct.WriteAt("Quit", 1, 78, 0x1E);
  EXPECT_EQ(Rows(2, 3)[1], "t  ");
  EXPECT_EQ(host::TextAt(machine.text, 1, 78, 3), "Qui");
  EXPECT_EQ(machine.text.at(1, 0), (pc::Cell{'t', 0x1E}));
  EXPECT_EQ(Cursor(), (std::pair{4, 4}));
}

TEST_F(DirectScreenFixture, WriteAtOfAnEmptyStringChangesNothing) {
  FillPattern();
  const auto before = machine.text.cells();
  direct.WriteAt("", 3, 3, 0x70);
  EXPECT_EQ(machine.text.cells(), before);
}

TEST_F(DirectScreenFixture, WriteAtStopsAtTheEndOfTheTextBuffer) {
  // Only three cells remain from row 25, column 78, so "def" has nowhere to go and must be
  // dropped.
  direct.WriteAt("abcdef", 25, 78, 0x0B);
  EXPECT_EQ(host::TextAt(machine.text, 25, 77, 4), " abc");
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 3), "   ") << "nothing wrapped to the top";
}

TEST_F(DirectScreenFixture, DrawBoxFramesAndCentresOrCutsTheTitle) {
  struct Case {
    const char* label;
    const char* title;
    std::vector<std::string> expected;
  };
  // The box is 10 columns wide, which leaves 8 between the corners. "Menu" leaves 4 over, 2 on
  // each side; "Odd" leaves 5, split 2 and 3. The blank border in each expected screen shows up a
  // write just outside the box.
  const Case cases[] = {
      {"no title",
       "",
       {"            ", " +--------+ ", " |        | ", " |        | ", " +--------+ ",
        "            "}},
      {"even title centred",
       "Menu",
       {"            ", " +--Menu--+ ", " |        | ", " |        | ", " +--------+ ",
        "            "}},
      {"odd title rounds to the left",
       "Odd",
       {"            ", " +--Odd---+ ", " |        | ", " |        | ", " +--------+ ",
        "            "}},
      {"long title cut to the inner width",
       "Much too long",
       {"            ", " +Much too+ ", " |        | ", " |        | ", " +--------+ ",
        "            "}},
  };
  direct.SetFrameChars(kAsciiFrame);
  for (const Case& c : cases) {
    machine.text.SetMode(3);
    direct.DrawBox(2, 2, 11, 5, 0x0E, 0x2E, c.title);
    EXPECT_EQ(Rows(6, 12), c.expected) << c.label;
  }
}

TEST_F(DirectScreenFixture, DrawBoxUsesTheCurrentFrameAndBothAttributes) {
  EXPECT_EQ(direct.frame_chars(), screen::kInitialFrame);
  machine.text.at(2, 3) = {'x', 0x4F};
  // The inner width is 3, so the title leaves one frame cell, on its right, and that cell keeps
  // the frame attribute.
  direct.DrawBox(1, 1, 5, 4, 0x0E, 0x2E, "ab");
  // The first literal is split after \xD5 because the hexadecimal escape would otherwise take in
  // the letters a and b as more digits.
  EXPECT_EQ(Rows(4, 6),
            (std::vector<std::string>{"\xD5"
                                      "ab\xCD\xB8 ",
                                      "\xB3   \xB3 ", "\xB3  x\xB3 ", "\xD4\xCD\xCD\xCD\xBE "}));
  EXPECT_EQ(machine.text.at(0, 0).attribute, 0x0E);
  EXPECT_EQ(machine.text.at(0, 1).attribute, 0x2E);
  EXPECT_EQ(machine.text.at(0, 2).attribute, 0x2E);
  EXPECT_EQ(machine.text.at(0, 3).attribute, 0x0E);
  EXPECT_EQ(machine.text.at(2, 3).attribute, 0x4F) << "the inside is left alone";
}

TEST_F(DirectScreenFixture, RestoreRegionPutsBackASavedRegionExactly) {
  FillPattern();
  const auto before = machine.text.cells();
  screen::RegionBuffer buffer;
  ASSERT_TRUE(direct.SaveRegion(10, 5, 30, 12, true, buffer));
  ASSERT_TRUE(buffer.has_value());
  EXPECT_EQ(machine.heap.in_use(), 21u * 8u * 2u);

  direct.DrawBox(10, 5, 30, 12, 0x0E, 0x2E, "Menu");
  // DrawBox leaves the inside alone, so a blank row across the region's 21 columns makes sure that
  // inner cells have changed too before the restore.
  direct.WriteAt(std::string(21, ' '), 8, 10, 0x03);
  direct.RestoreRegion(10, 5, 30, 12, true, buffer);

  EXPECT_EQ(machine.text.cells(), before);
  EXPECT_FALSE(buffer.has_value());
  EXPECT_EQ(machine.heap.in_use(), 0u);
}

TEST_F(DirectScreenFixture, ASavedRegionHoldsItsCellsRowByRow) {
  direct.WriteAt("abc", 1, 1, 0x01);
  direct.WriteAt("def", 2, 1, 0x02);
  screen::RegionBuffer buffer;
  ASSERT_TRUE(direct.SaveRegion(1, 1, 3, 2, true, buffer));
  // Restored elsewhere, the same block shows the same two rows.
  direct.RestoreRegion(5, 10, 7, 11, false, buffer);
  EXPECT_EQ(host::TextAt(machine.text, 10, 5, 3), "abc");
  EXPECT_EQ(host::TextAt(machine.text, 11, 5, 3), "def");
  // Row index 10 is screen row 11, so this is the e of "def" with the attribute it was written in.
  EXPECT_EQ(machine.text.at(10, 6).attribute, 0x02);
  EXPECT_TRUE(buffer.has_value()) << "kept without release";
  EXPECT_EQ(machine.heap.in_use(), 12u);
}

TEST_F(DirectScreenFixture, SaveRegionFailsWithNothingTakenWhenTheHeapIsShort) {
  struct Case {
    std::size_t heap_bytes;
    bool fits;
  };
  // A whole help row: 80 cells, 160 bytes.
  const Case cases[] = {{159, false}, {160, true}};
  for (const Case& c : cases) {
    machine.heap = pc::Heap(c.heap_bytes);
    screen::RegionBuffer buffer;
    EXPECT_EQ(direct.SaveRegion(1, 25, 80, 25, true, buffer), c.fits) << c.heap_bytes;
    EXPECT_EQ(buffer.has_value(), c.fits) << c.heap_bytes;
    EXPECT_EQ(machine.heap.in_use(), c.fits ? 160u : 0u) << c.heap_bytes;
  }
}

TEST_F(DirectScreenFixture, MapColourFollowsTheMonochromeRules) {
  struct Case {
    const char* label;
    std::uint8_t mode;
    bool mapping;
    std::uint8_t attribute;
    std::uint8_t expected;
  };
  // Mode 7 goes a step beyond the table used in mode 2: 0x2E gives 0x7F there but 0x70 here, and
  // 0x1E gives 0x1F there but 0x0F here.
  const Case cases[] = {
      {"light background: reverse video", 7, true, 0x2E, 0x70},
      {"bright text, background dropped", 7, true, 0x1E, 0x0F},
      {"colour text becomes normal", 7, true, 0x03, 0x07},
      {"underline stays", 7, true, 0x01, 0x01},
      {"black text: reverse video", 7, true, 0x10, 0x70},
      {"black on black stays", 7, true, 0x00, 0x00},
      {"the blink bit counts as a light background and stays", 7, true, 0x9E, 0xF0},
      {"mapping off", 7, false, 0x2E, 0x2E},
      {"mode 2: the table only", 2, true, 0x2E, 0x7F},
      {"mode 2: blue background is underline", 2, true, 0x1E, 0x1F},
      {"mode 0: the table only", 0, true, 0x03, 0x07},
      {"colour mode keeps the attribute", 3, true, 0x2E, 0x2E},
      {"colour mode keeps blink", 3, true, 0x9E, 0x9E},
  };
  for (const Case& c : cases) {
    screen.SetTextMode(c.mode);
    direct.colour_mapping = c.mapping;
    EXPECT_EQ(int{direct.MapColour(c.attribute)}, int{c.expected}) << c.label;
  }
}

TEST_F(DirectScreenFixture, HideCursorAndRestoreCursorRoundTrip) {
  screen.MoveCursorAbs(10, 3);
  std::uint16_t position = 0;
  std::uint16_t shape = 0;
  direct.GetCursor(position, shape);
  // The word holds the row in its high byte and the column in its low byte, both from 1: row 3,
  // column 10.
  EXPECT_EQ(position, 0x030A);
  EXPECT_EQ(shape, 0x0607);

  direct.HideCursor();
  // Moving while hidden shows that a move does not bring the cursor back, and that the restore
  // must set the position as well as the shape.
  screen.MoveCursorAbs(1, 20);
  EXPECT_FALSE(machine.text.cursor_shape().visible());

  direct.RestoreCursor(position, shape);
  EXPECT_TRUE(machine.text.cursor_shape().visible());
  EXPECT_EQ(machine.text.cursor_shape(), (pc::CursorShape{6, 7}));
  EXPECT_EQ(Cursor(), (std::pair{2, 9}));
}

}  // namespace
