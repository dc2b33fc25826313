/*
 * Draws markers on an emulated VGA machine and compares the framebuffer with pictures kept in the
 * test, where '#' is ink and '.' is colour 0. Each drawing test starts graphics first, hands
 * pc.graphics to the draw functions, then reads the pixels back from the machine. Clipping at a
 * viewport corner and the lookup from list position to draw function are checked as well.
 */
#include "plot/markers.h"

#include <gtest/gtest.h>

#include "plot_support.h"

namespace plot {
namespace {

using plot_test::PictureOf;
using plot_test::PlotMachine;
using Rows = std::vector<std::string>;

struct MarkerCase {
  const char* name;
  MarkerFunction draw;
  Rows picture;  // screen x 6 to 14, y 7 to 13, around the centre (10, 10)
};

TEST(MarkersTest, ShapesAtSizeTwo) {
  // Strokes reach two pixels from the centre, except the star's level arm, which reaches three (x
  // 7 to 13), so a nine-column picture still leaves an empty column on either side.
  const MarkerCase cases[] = {
      {"plus",
       DrawPlus,
       {".........",  //
        "....#....",  //
        "....#....",  //
        "..#####..",  //
        "....#....",  //
        "....#....",  //
        "........."}},
      {"cross",
       DrawCross,
       {".........",  //
        "..#...#..",  //
        "...#.#...",  //
        "....#....",  //
        "...#.#...",  //
        "..#...#..",  //
        "........."}},
      {"diamond",
       DrawDiamond,
       {".........",  //
        "....#....",  //
        "...#.#...",  //
        "..#...#..",  //
        "...#.#...",  //
        "....#....",  //
        "........."}},
      {"star",
       DrawStar,
       {".........",  //
        "..#...#..",  //
        "...#.#...",  //
        ".#######.",  //
        "...#.#...",  //
        "..#...#..",  //
        "........."}},
      {"fork",
       DrawFork,
       {".........",  //
        "..#...#..",  //
        "...#.#...",  //
        "....#....",  //
        "....#....",  //
        "....#....",  //
        "........."}},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine per case keeps the previous marker's ink out of this comparison.
    PlotMachine pc({adapter::kVga, 2});
    pc.StartGraphics();
    c.draw(pc.graphics, 10, 10, 2);
    EXPECT_EQ(PictureOf(pc.machine.framebuffer, 6, 7, 9, 7), c.picture);
    EXPECT_EQ(plot_test::PixelsOfPicture(c.picture, 6, 7),
              plot_test::InkedPixels(pc.machine.framebuffer))
        << "nothing drawn elsewhere";
  }
}

TEST(MarkersTest, MarkerOnTheViewportCornerIsCut) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(100, 20, 600, 428, true));
  // Viewport coordinates: (0, 408) plus the origin (100, 20) is screen (100, 428).
  DrawStar(pc.graphics, 0, 408, 2);  // the bottom-left corner of the plot area
  // Screen x 97 to 103, y 425 to 431: only the part up and to the right of (100, 428) shows.
  const Rows expected = {
      ".......",  //
      ".....#.",  //
      "....#..",  //
      "...####",  //
      ".......",  //
      ".......",  //
      ".......",
  };
  EXPECT_EQ(PictureOf(pc.machine.framebuffer, 97, 425, 7, 7), expected);
  // The picture holds 1 + 1 + 4 pixels; counting over the whole screen also catches ink outside
  // the 7 x 7 region.
  EXPECT_EQ(plot_test::InkedPixels(pc.machine.framebuffer).size(), 6u);
}

TEST(MarkersTest, MarkerByListPosition) {
  EXPECT_EQ(MarkerForPosition(1), &DrawPlus);
  EXPECT_EQ(MarkerForPosition(2), &DrawCross);
  EXPECT_EQ(MarkerForPosition(3), &DrawDiamond);
  EXPECT_EQ(MarkerForPosition(4), &DrawStar);
  EXPECT_EQ(MarkerForPosition(5), &DrawFork);
  EXPECT_EQ(MarkerForPosition(0), nullptr);
  EXPECT_EQ(MarkerForPosition(6), nullptr);
}

}  // namespace
}  // namespace plot
