/*
 * Checks how menu texts are padded and how they are stored on the machine's heap. The heap tests
 * compare the heap's figures around each call, so they pin the exact cost of a text, and that one
 * which does not fit costs nothing.
 */
#include "menu/menu_text.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/menu_system.h"
#include "menu_rig.h"

namespace menu_test {
namespace {

TEST(PadRightTest, PadsShortTextsOnlyToTheGivenLength) {
  struct Case {
    const char* text;
    char fill;
    std::size_t length;
    const char* expected;
  } const cases[] = {
      {"", '.', 3, "..."},
      {"ab", ' ', 4, "ab  "},
      {"abc", 'x', 3, "abc"},
      {"abcd", '-', 2, "abcd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu::PadRight(c.text, c.fill, c.length), c.expected) << c.text << " to " << c.length;
  }
  EXPECT_EQ(menu::PadWithSpaces("Quit", 6), "Quit  ");
}

TEST(TextOfTest, NilIsTheEmptyText) { EXPECT_EQ(menu::TextOf(nullptr), ""); }

TEST_F(MenuFixture, NewTextTakesLengthPlusOneBytes) {
  const std::size_t before = machine.heap.in_use();
  const menu::HeapText text = menu::NewText(unit, "Print");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(menu::TextOf(text), "Print");
  EXPECT_EQ(machine.heap.in_use() - before, 6u);

  const menu::HeapText empty = menu::NewText(unit, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(menu::TextOf(empty), "");
  // Still measured from the start: 6 bytes for "Print" plus 1 for the empty text, which is
  // therefore a real block and not nil.
  EXPECT_EQ(machine.heap.in_use() - before, 7u);
}

TEST_F(MenuFixture, NewTextKeepsTheFirst255Characters) {
  const std::size_t before = machine.heap.in_use();
  const menu::HeapText text = menu::NewText(unit, std::string(300, 'x'));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(menu::TextOf(text), std::string(255, 'x'));
  // The cost follows the shortened text: 255 characters plus one byte, not 301.
  EXPECT_EQ(machine.heap.in_use() - before, 256u);
}

TEST_F(MenuFixture, NewTextIsNilWhenTheLargestBlockIsTooSmall) {
  // Five bytes sit right on the limit: "Print" needs 6 and fails, while "Quit" needs exactly 5 and
  // uses up the heap.
  LeaveFree(5);
  EXPECT_EQ(menu::NewText(unit, "Print"), nullptr);
  EXPECT_EQ(machine.heap.MaxAvail(), 5u) << "a failed text takes nothing";
  EXPECT_NE(menu::NewText(unit, "Quit"), nullptr);
  EXPECT_EQ(machine.heap.MaxAvail(), 0u);
}

}  // namespace
}  // namespace menu_test
