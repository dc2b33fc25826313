/*
 * Checks how a numbered window ties a rectangle of world values to a viewport in screen pixels. A
 * viewport and a world are stored in the table under the same number; SelectWindow then derives
 * the scales in `table.mapping` and sets the viewport on the graphics screen. MapX, MapY and
 * FrameWindow work from that selection, so the fixture starts graphics before a test body runs.
 */
#include "plot/world_window.h"

#include <gtest/gtest.h>

#include "plot_support.h"

namespace plot {
namespace {

using plot_test::PlotMachine;
using plot_test::PointSet;

class WorldWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { pc.StartGraphics(); }

  PlotMachine pc{{adapter::kEga, 1}};
  WorldWindows table;
};

TEST_F(WorldWindowTest, PlotWindowMapsValuesToPixelsOfItsViewport) {
  ASSERT_TRUE(DefineViewport(table, 2, 100, 20, 600, 308));
  ASSERT_TRUE(DefineWorld(table, 2, 0, 16, 1000, 0));
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 2));
  // 500 pixels over 1000 units give 0.5. The y scale is 288 / (0 - 16) = -18, negative because
  // world y grows upwards and pixels grow downwards.
  EXPECT_DOUBLE_EQ(table.mapping.x_scale, 0.5);
  EXPECT_DOUBLE_EQ(table.mapping.y_scale, -18);
  // Pixels count from the viewport's corner and are cut, not rounded: 999 * 0.5 = 499.5 gives 499.
  const std::pair<double, int> xs[] = {{0, 0}, {1, 0}, {2, 1}, {999, 499}, {1000, 500}};
  for (const auto& [x, device] : xs) EXPECT_EQ(MapX(table, x), device) << x;
  const std::pair<double, int> ys[] = {{16, 0}, {8, 144}, {1, 270}, {0, 288}, {15.99, 0}};
  for (const auto& [y, device] : ys) EXPECT_EQ(MapY(table, y), device) << y;

  const ViewPortSettings view = pc.graphics.GetViewSettings();
  EXPECT_EQ(view.left, 100);
  EXPECT_EQ(view.top, 20);
  EXPECT_EQ(view.right, 600);
  EXPECT_EQ(view.bottom, 308);
  EXPECT_TRUE(view.clip);
}

TEST_F(WorldWindowTest, OuterWindowScales) {
  DefineViewport(table, 1, 4, 4, 635, 345);
  DefineWorld(table, 1, 0, 0, 100, 100);
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 1));
  EXPECT_DOUBLE_EQ(table.mapping.x_scale, 6.31);
  EXPECT_DOUBLE_EQ(table.mapping.y_scale, 3.41);
  EXPECT_EQ(MapX(table, 50), 315);
  EXPECT_EQ(MapY(table, 50), 170);
}

TEST_F(WorldWindowTest, FrameRunsAlongTheViewportEdges) {
  DefineViewport(table, 2, 100, 20, 600, 308);
  DefineWorld(table, 2, 0, 1, 1, 0);
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 2));
  FrameWindow(table, pc.graphics);
  PointSet expected;
  // The frame is in whole-screen pixels, and both end columns and rows belong to it. The set
  // absorbs the corners, which both loops insert.
  for (int x = 100; x <= 600; ++x) expected.insert({{x, 20}, {x, 308}});
  for (int y = 20; y <= 308; ++y) expected.insert({{100, y}, {600, y}});
  EXPECT_EQ(plot_test::InkedPixels(pc.machine.framebuffer), expected);
}

TEST_F(WorldWindowTest, RefusedRequestsChangeNothing) {
  DefineViewport(table, 1, 4, 4, 635, 345);
  DefineWorld(table, 1, 0, 0, 100, 100);
  DefineViewport(table, 2, 100, 20, 600, 308);
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 1));
  const WorldWindows before = table;

  // The table holds windows 1 and 2, so 0 and 3 are the nearest numbers outside it.
  for (const int n : {0, 3, -1}) {
    EXPECT_FALSE(DefineViewport(table, n, 1, 1, 2, 2)) << n;
    EXPECT_FALSE(DefineWorld(table, n, 1, 1, 2, 2)) << n;
    EXPECT_FALSE(SelectWindow(table, pc.graphics, n)) << n;
  }
  struct World {
    const char* name;
    double left_x, top_y, right_x, bottom_y;
  };
  // A flat world can be stored; the refusal comes at selection, where its zero extent would be the
  // divisor of a scale.
  const World flat_worlds[] = {{"no width", 5, 10, 5, 0}, {"no height", 0, 3, 10, 3}};
  for (const World& world : flat_worlds) {
    DefineWorld(table, 2, world.left_x, world.top_y, world.right_x, world.bottom_y);
    EXPECT_FALSE(SelectWindow(table, pc.graphics, 2)) << world.name;
  }
  DefineWorld(table, 2, 0, 1, 1, 0);
  DefineViewport(table, 2, 100, 20, 600, 350);  // below the 350-line screen
  EXPECT_FALSE(SelectWindow(table, pc.graphics, 2));
  EXPECT_EQ(pc.graphics.GraphResult(), grerror::kError);

  EXPECT_EQ(table.mapping.x_scale, before.mapping.x_scale);
  EXPECT_EQ(table.mapping.viewport_right, before.mapping.viewport_right);
  // Window n is stored at index n - 1, so this is window 1.
  EXPECT_EQ(table.windows[0].world_right_x, 100);
  EXPECT_EQ(pc.graphics.GetViewSettings().right, 635);
}

TEST_F(WorldWindowTest, MappingFollowsTheLastSelectionOnly) {
  DefineViewport(table, 2, 100, 20, 600, 308);
  DefineWorld(table, 2, 0, 16, 1000, 0);
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 2));
  DefineWorld(table, 2, 0, 16, 500, 0);
  // The stored world is already 500 wide, but the mapping keeps the scale 0.5 until SelectWindow
  // derives 500 / 500 = 1.
  EXPECT_EQ(MapX(table, 500), 250) << "the change waits for the next selection";
  ASSERT_TRUE(SelectWindow(table, pc.graphics, 2));
  EXPECT_EQ(MapX(table, 500), 500);
}

}  // namespace
}  // namespace plot
