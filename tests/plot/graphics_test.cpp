/*
 * Drives the drawing calls on a simulated machine and checks the pixels, results and text memory
 * they leave. The tests choose a display through PlotMachine, enter graphics mode, usually set a
 * viewport, draw, and compare a cut-out of the framebuffer with rows of '#' and '.'. Drawing
 * coordinates count from the viewport's corner, while the cut-outs are placed in screen pixels, so
 * the expected pictures also prove the shift between the two. Other tests cover start-up failures,
 * error texts and the way back to text mode.
 */
#include "plot/graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pc/bitmap_font.h"
#include "plot_support.h"

namespace plot {
namespace {

using plot_test::PictureOf;
using plot_test::PlotMachine;
using Rows = std::vector<std::string>;

// The sizes count pixels, so the last coordinates are one less: a width of 720 gives GetMaxX 719.
// In the same way max_colour is the highest colour number, so 15 stands for 16 colours.
struct ModeCase {
  const char* name;
  int adapter_code;
  int mode_code;
  int width;
  int height;
  int max_colour;
};

// InitGraph is asked to detect the display and must write the adapter and mode it found into both
// arguments. The drawing colour then starts at the highest colour and the viewport covers the
// whole screen with clipping on.
TEST(InitGraphTest, EachModeHasItsScreenSizeAndColours) {
  const ModeCase cases[] = {
      {"CGAC1", adapter::kCga, 1, 320, 200, 3},
      {"CGAHi", adapter::kCga, 4, 640, 200, 1},
      {"MCGAC0", adapter::kMcga, 0, 320, 200, 3},
      {"MCGAHi", adapter::kMcga, 5, 640, 480, 1},
      {"EGALo", adapter::kEga, 0, 640, 200, 15},
      {"EGAHi", adapter::kEga, 1, 640, 350, 15},
      {"EGA64Hi", adapter::kEga64, 1, 640, 350, 3},
      {"EGAMonoHi", adapter::kEgaMono, 3, 640, 350, 1},
      {"HercMonoHi", adapter::kHercMono, 0, 720, 348, 1},
      {"ATT400C2", adapter::kAtt400, 2, 320, 200, 3},
      {"ATT400Hi", adapter::kAtt400, 5, 640, 400, 1},
      {"VGAMed", adapter::kVga, 1, 640, 350, 15},
      {"VGAHi", adapter::kVga, 2, 640, 480, 15},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotMachine pc({c.adapter_code, c.mode_code});
    // With kDetect the mode passed in does not count: it is 0 here, yet most cases expect another
    // mode back.
    int adapter_code = adapter::kDetect;
    int mode_code = 0;
    pc.graphics.InitGraph(adapter_code, mode_code, "");
    EXPECT_EQ(pc.graphics.GraphResult(), grerror::kOk);
    EXPECT_EQ(adapter_code, c.adapter_code);
    EXPECT_EQ(mode_code, c.mode_code);
    EXPECT_TRUE(pc.machine.framebuffer.active);
    EXPECT_EQ(pc.machine.framebuffer.width, c.width);
    EXPECT_EQ(pc.machine.framebuffer.height, c.height);
    EXPECT_EQ(pc.graphics.GetMaxX(), c.width - 1);
    EXPECT_EQ(pc.graphics.GetMaxY(), c.height - 1);
    EXPECT_EQ(pc.graphics.GetMaxColor(), c.max_colour);
    EXPECT_EQ(pc.graphics.GetColor(), c.max_colour);
    // The drawing colour gives light and the background none.
    EXPECT_NE(pc.machine.framebuffer.palette[static_cast<std::size_t>(c.max_colour)], 0u);
    EXPECT_EQ(pc.machine.framebuffer.palette[0], 0u);
    const ViewPortSettings view = pc.graphics.GetViewSettings();
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 0);
    EXPECT_EQ(view.right, c.width - 1);
    EXPECT_EQ(view.bottom, c.height - 1);
    EXPECT_TRUE(view.clip);
  }
}

// A folder of its own for one test case, removed with its contents when the object goes out of
// scope.
class TempFolder {
 public:
  TempFolder() : path_(std::filesystem::temp_directory_path() / "plot_graphics_test_XXXXXX") {
    // mkdtemp writes the unique name over the six X characters, so it needs a writable buffer
    // rather than the path's own text. The result points into that buffer and is copied into path_
    // before the buffer is gone.
    std::string pattern = path_.string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The result is expected twice, from GraphResult and in the adapter argument. The message is split
// in two because the folder between its parts is known only when the case runs.
struct FailureCase {
  const char* name;
  pc::DisplayHardware display;
  bool register_drivers;
  bool driver_file_present;
  int result;
  std::string message_start;
  std::string file_in_message;  // after the folder, when the message names a file
};

// A missing adapter, a missing or unusable driver and a mode the adapter lacks each have a code of
// their own. Whatever the cause, the machine must stay in text mode with its text untouched.
TEST(InitGraphTest, FailuresLeaveTextModeAndGiveTheirResult) {
  const FailureCase cases[] = {
      {"no adapter", {-2, 0}, true, false, -2, "Graphics hardware not detected", ""},
      {"8514 not linked",
       {adapter::kIbm8514, 1},
       true,
       false,
       -3,
       "Device driver file not found (",
       "IBM8514.BGI)"},
      {"3270 not linked",
       {adapter::kPc3270, 0},
       true,
       false,
       -3,
       "Device driver file not found (",
       "PC3270.BGI)"},
      {"8514 file is not ours",
       {adapter::kIbm8514, 0},
       true,
       true,
       -4,
       "Invalid device driver file (",
       "IBM8514.BGI)"},
      {"CGA not registered",
       {adapter::kCga, 4},
       false,
       false,
       -3,
       "Device driver file not found (",
       "CGA.BGI)"},
      {"VGA has no mode 3",
       {adapter::kVga, 3},
       true,
       false,
       -10,
       "Invalid graphics mode for selected driver",
       ""},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before InitGraph can look for it.
    if (c.driver_file_present) std::ofstream(folder.path() + "/IBM8514.BGI") << "not a driver";
    PlotMachine pc(c.display);
    // A second Graphics on the same machine has no drivers registered, which makes even the CGA
    // driver count as not found.
    Graphics fresh(pc.machine);
    Graphics& graphics = c.register_drivers ? pc.graphics : fresh;
    // Entering or setting a mode would blank the text memory, so this character survives only if
    // no mode was set.
    pc.machine.text.at(0, 0).character = 'X';

    int adapter_code = adapter::kDetect;
    int mode_code = 0;
    graphics.InitGraph(adapter_code, mode_code, folder.path());
    // The result is kept in a variable because reading it clears it; a second call gives kOk.
    const int result = graphics.GraphResult();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(adapter_code, c.result);
    std::string expected = c.message_start;
    if (!c.file_in_message.empty()) expected += folder.path() + "/" + c.file_in_message;
    // The message is asked for after the result was cleared, so the file name in it must outlast
    // the result code.
    EXPECT_EQ(graphics.GraphErrorMsg(result), expected);
    EXPECT_EQ(graphics.GraphResult(), grerror::kOk) << "reading the result clears it";
    EXPECT_FALSE(pc.machine.framebuffer.active);
    EXPECT_EQ(pc.machine.text.at(0, 0).character, 'X');
  }
}

// Codes without a text of their own, here -15 and 3, get the general words with the number in
// brackets, while -11 has that general text without a number.
TEST(GraphErrorMsgTest, TextsByCode) {
  PlotMachine pc;
  const std::pair<int, const char*> cases[] = {
      {-1, "(BGI) graphics not installed"},
      {-2, "Graphics hardware not detected"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-14, "Invalid font number"},
      {-18, "Invalid version"},
      {-15, "Graphics error (-15)"},
      {3, "Graphics error (3)"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(pc.graphics.GraphErrorMsg(code), text) << code;
}

TEST(GraphicsTest, ViewportMustLieOnTheScreen) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(4, 4, 635, 475, true));
  // On a 640 x 480 screen the last pixel is 639, 479. The rows break one rule each: left below 0,
  // right at 640, bottom at 480, left beyond right, and top beyond bottom.
  const int refused[][4] = {
      {-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}, {20, 0, 10, 10}, {0, 20, 10, 10}};
  for (const auto& r : refused) {
    EXPECT_FALSE(pc.graphics.SetViewPort(r[0], r[1], r[2], r[3], true));
    EXPECT_EQ(pc.graphics.GraphResult(), grerror::kError);
    // A refused call must leave the earlier viewport in force, so its edges 4 and 475 are still
    // read back.
    const ViewPortSettings view = pc.graphics.GetViewSettings();
    EXPECT_EQ(view.left, 4);
    EXPECT_EQ(view.bottom, 475);
  }
  EXPECT_TRUE(pc.graphics.SetViewPort(0, 0, 639, 479, false));
  EXPECT_TRUE(pc.graphics.SetViewPort(639, 479, 639, 479, true)) << "a one-pixel viewport";
}

// Clipping must drop pixels without changing the steps of the line. The shallow one climbs 5 rows
// over 15 columns, so its full row at y 0 covers x -1 to 1, of which 0 and 1 are seen; a line
// started afresh at the viewport's edge could step at other places.
TEST(GraphicsTest, LinesAreClippedPixelByPixelAtTheViewport) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(10, 10, 17, 15, true));
  pc.graphics.Line(-3, -1, 12, 4);  // shallow, both ends outside, crosses the viewport
  pc.graphics.Line(9, 5, -5, 5);    // horizontal, drawn right to left, both ends outside
  pc.graphics.Line(0, 10, 0, 3);    // vertical, drawn upward from below the viewport
  const Rows expected = {
      "..........",  //
      ".##.......",  //
      "...###....",  //
      "......###.",  //
      ".#........",  //
      ".#........",  //
      ".########.",  //
      "..........",
  };
  EXPECT_EQ(PictureOf(pc.machine.framebuffer, 9, 9, 10, 8), expected);
  // The lines show 8, 8 and 3 pixels, and the horizontal and vertical ones share the corner at
  // view 0, 5, which leaves 18. Counting the whole screen catches pixels outside the cut-out.
  EXPECT_EQ(plot_test::InkedPixels(pc.machine.framebuffer).size(), 18u) << "nothing outside";
}

// The viewport still shifts the coordinates when clipping is off: x -3 to 12 becomes screen x 7 to
// 22, 16 pixels with both ends, though the viewport covers only 10 to 17.
TEST(GraphicsTest, LinesIncludeBothEndsAndIgnoreTheViewportWithoutClipping) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(10, 10, 17, 15, false));
  pc.graphics.Line(-3, 0, 12, 0);
  pc.graphics.Line(2, 2, 5, 5);
  pc.graphics.Line(1, 3, 1, 3);  // a single point
  const Rows expected = {
      "..................",  //
      ".################.",  //
      "..................",  //
      "......#...........",  //
      ".....#.#..........",  //
      "........#.........",  //
      ".........#........",  //
      "..................",
  };
  EXPECT_EQ(PictureOf(pc.machine.framebuffer, 6, 9, 18, 8), expected);
}

// The viewport's corner 2, 1 moves the rectangle's corners to screen 3, 2 and 7, 4. As the cut-out
// starts at 0, 1, they appear in columns 3 and 7 of rows 1 and 3.
TEST(GraphicsTest, RectangleRunsThroughBothCorners) {
  PlotMachine pc({adapter::kCga, 4});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(2, 1, 30, 30, true));
  pc.graphics.Rectangle(1, 1, 5, 3);
  const Rows expected = {
      "........",  //
      "...#####",  //
      "...#...#",  //
      "...#####",  //
      "........",
  };
  EXPECT_EQ(PictureOf(pc.machine.framebuffer, 0, 1, 8, 5), expected);
}

// A character is drawn whole or not at all, never cut at the edge. Each takes 8 pixels, so "B"
// starts at view x 6, which is screen x 106 and column 8 of a cut-out that begins at 98.
TEST(GraphicsTest, TextLeavesOutCharactersThatDoNotFitTheViewport) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  ASSERT_TRUE(pc.graphics.SetViewPort(100, 50, 119, 59, true));
  // 'A' starts 2 pixels left of the viewport and 'C' ends past its right edge.
  pc.graphics.OutTextXY(-2, 1, "AB C");
  const Rows expected = {
      "........................",  //
      "........######..........",  //
      "........##...##.........",  //
      "........##...##.........",  //
      "........######..........",  //
      "........##...##.........",  //
      "........##...##.........",  //
      "........######..........",  //
      "........................",  //
      "........................",
  };
  EXPECT_EQ(PictureOf(pc.machine.framebuffer, 98, 50, 24, 10), expected);
}

TEST(GraphicsTest, TextDrawsTheCodesAbove7Fh) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  // A char holding F8h is negative; it must still select glyph F8h, not wrap into the table.
  const std::string text = "\xF8\xE6\xB3";
  pc.graphics.OutTextXY(16, 8, text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The expected picture is built from the font table itself, so the test checks the choice and
    // placing of glyphs, not their shapes.
    const pc::GlyphBits& glyph = pc::GlyphFor(static_cast<unsigned char>(text[i]));
    Rows expected;
    for (const std::uint8_t bits : glyph) {
      std::string row;
      // The highest bit of a glyph row is its leftmost pixel: 0x80 selects column 0 and 0x01
      // column 7.
      for (int column = 0; column < pc::kGlyphSize; ++column)
        row += (bits & (0x80 >> column)) ? '#' : '.';
      expected.push_back(row);
    }
    EXPECT_EQ(PictureOf(pc.machine.framebuffer, 16 + 8 * static_cast<int>(i), 8, 8, 8), expected)
        << "character " << i;
  }
}

TEST(GraphicsTest, GetPixelReadsRelativeToTheViewport) {
  PlotMachine pc({adapter::kEga, 1});
  pc.StartGraphics();
  // Drawn while the viewport is still the full screen, so these are screen coordinates. Under the
  // viewport set next, the same pixel is 39, 49, as 600 + 39 is 639 and 300 + 49 is 349.
  pc.graphics.PutPixel(639, 349, 7);
  ASSERT_TRUE(pc.graphics.SetViewPort(600, 300, 639, 349, true));
  EXPECT_EQ(pc.graphics.GetPixel(39, 49), 7);
  EXPECT_EQ(pc.graphics.GetPixel(38, 49), 0);
  EXPECT_EQ(pc.graphics.GetPixel(40, 49), 0) << "off the screen";
  EXPECT_EQ(pc.graphics.GetPixel(-601, 0), 0) << "off the screen";
}

// Characters put into the text memory show whether a mode was set: a mode set blanks them, and a
// call with nothing to do leaves them. The order of the calls matters, as each step starts from
// the mode the last one left.
TEST(GraphicsTest, RestoringTextModeClearsTextOnceAndCloseEndsGraphics) {
  PlotMachine pc({adapter::kVga, 2});
  pc.machine.text.at(3, 3).character = 'X';
  pc.StartGraphics();
  pc.graphics.Line(0, 0, 9, 0);

  pc.graphics.RestoreCrtMode();
  EXPECT_FALSE(pc.machine.framebuffer.active);
  EXPECT_EQ(pc.machine.text.mode(), pc::TextVideo::kColourTextMode);
  EXPECT_EQ(pc.machine.text.at(3, 3).character, ' ') << "a mode set clears the text memory";

  // Written after the first return to text mode, so it would be lost if the next two calls set the
  // mode again.
  pc.machine.text.at(3, 3).character = 'Y';
  pc.graphics.RestoreCrtMode();
  pc.graphics.CloseGraph();
  EXPECT_EQ(pc.machine.text.at(3, 3).character, 'Y') << "text mode already in use";

  // CloseGraph does not rule out a new start. This time it is called with graphics still active,
  // so it must do the return to text mode itself.
  pc.StartGraphics();
  EXPECT_TRUE(pc.machine.framebuffer.active);
  pc.graphics.CloseGraph();
  EXPECT_FALSE(pc.machine.framebuffer.active);
  EXPECT_EQ(pc.machine.text.at(3, 3).character, ' ');
  pc.machine.text.at(3, 3).character = 'Z';
  pc.graphics.RestoreCrtMode();
  pc.graphics.CloseGraph();
  EXPECT_EQ(pc.machine.text.at(3, 3).character, 'Z') << "nothing once graphics is closed";
  // Reading a pixel with graphics closed gives 0 rather than failing.
  EXPECT_EQ(pc.graphics.GetPixel(0, 0), 0);
}

}  // namespace
}  // namespace plot
