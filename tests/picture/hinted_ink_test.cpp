#include "picture/hinted_ink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture {
namespace {

using Rows = std::vector<std::string>;

pc::Framebuffer FromRows(const Rows& rows) {
  pc::Framebuffer framebuffer;
  framebuffer.active = true;
  framebuffer.Reset(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < framebuffer.height; ++y) {
    for (int x = 0; x < framebuffer.width; ++x) {
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
        framebuffer.set(x, y, 15);
      }
    }
  }
  return framebuffer;
}

Rows ToRows(const pc::Framebuffer& framebuffer) {
  Rows rows(static_cast<std::size_t>(framebuffer.height));
  for (int y = 0; y < framebuffer.height; ++y) {
    for (int x = 0; x < framebuffer.width; ++x) {
      rows[static_cast<std::size_t>(y)] += framebuffer.at(x, y) != 0 ? '#' : '.';
    }
  }
  return rows;
}

// The framebuffer with the hinted ink's pixels cleared.
pc::Framebuffer WithoutHintedInk(const pc::Framebuffer& framebuffer) {
  pc::Framebuffer copy = framebuffer;
  const HintedInk ink(framebuffer);
  for (int y = 0; y < copy.height; ++y) {
    for (const std::uint32_t x : ink.Columns(y)) copy.set(static_cast<int>(x), y, 0);
  }
  return copy;
}

void AddMark(pc::Framebuffer& framebuffer, int x, int y) {
  framebuffer.hints.marks.push_back(
      {pc::MarkShape::kPlus, x, y, 2, 2, 15, framebuffer.hints.size()});
}

TEST(HintedInkTest, MarksGoAndTheLinesThroughThemStay) {
  // A vertical axis with a plus on it and a cross beside it, and a horizontal tick through the
  // cross's box.
  pc::Framebuffer framebuffer = FromRows({
      "..#..........",  //
      "..#..........",  //
      "..#....#...#.",  //
      "..#.....#.#..",  //
      "#####.#######",  //
      "..#.....#.#..",  //
      "..#....#...#.",  //
      "..#..........",  //
  });
  AddMark(framebuffer, 2, 4);
  AddMark(framebuffer, 9, 4);
  const Rows expected = {
      "..#..........",  //
      "..#..........",  //
      "..#..........",  //
      "..#..........",  //
      "..#...#######",  //
      "..#..........",  //
      "..#..........",  //
      "..#..........",  //
  };
  EXPECT_EQ(ToRows(WithoutHintedInk(framebuffer)), expected);
  EXPECT_EQ(ToRows(framebuffer)[4], "#####.#######") << "the original is left alone";
}

TEST(HintedInkTest, AnAxisUnderARowOfMarksStaysWhole) {
  // Marks stacked along the axis, their boxes touching: the axis runs through all of them.
  pc::Framebuffer framebuffer = FromRows({
      "..#..",  //
      "..#..",  //
      "..#..",  //
      "#####",  //
      "..#..",  //
      "#####",  //
      "..#..",  //
      "#####",  //
      "..#..",  //
      "..#..",  //
      "..#..",  //
  });
  AddMark(framebuffer, 2, 3);
  AddMark(framebuffer, 2, 5);
  AddMark(framebuffer, 2, 7);
  const Rows expected(11, "..#..");
  EXPECT_EQ(ToRows(WithoutHintedInk(framebuffer)), expected);
}

TEST(HintedInkTest, TextsGoWithinTheirCells) {
  // Text cells of 2 x 2 pixels here: "ab" across from (1, 0), "c" down from (0, 3).
  pc::Framebuffer framebuffer = FromRows({
      ".####..",  //
      ".#.#..#",  //
      ".......",  //
      "##.....",  //
      "##.....",  //
  });
  framebuffer.hints.texts.push_back({1, 0, pc::TextDirection::kHorizontal, "ab", 15, 2, 2, 0});
  framebuffer.hints.texts.push_back({0, 3, pc::TextDirection::kVertical, "c", 15, 2, 2, 1});
  const Rows expected = {
      ".......",  //
      "......#",  // a pixel beyond the text's cells is not the text's
      ".......",  //
      ".......",  //
      ".......",  //
  };
  EXPECT_EQ(ToRows(WithoutHintedInk(framebuffer)), expected);
}

}  // namespace
}  // namespace picture
