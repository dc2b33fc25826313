/*
 * Checks how a plot run enters graphics mode: which plot area goes with an adapter and mode, what
 * state a successful start leaves behind, and what is printed when the start or the registration
 * of linked drivers and fonts fails. Apart from the plot area table, the tests build a
 * PlotMachine, run a start-up function on it and then look at its console, framebuffer, state and
 * host. A failure ends the run by throwing pc::ProgramEnd, so the failure tests catch it and
 * compare its status.
 */
#include "plot/graphics_startup.h"

#include <gtest/gtest.h>

#include "pc/program_end.h"
#include "plot_support.h"

namespace plot {
namespace {

using plot_test::PlotMachine;

struct AreaCase {
  int adapter_code;
  int mode_code;
  int width;
  int height;
};

// A mode number has a meaning only together with its adapter: mode 1 gives 500 x 288 on kVga but
// 180 x 144 on kAtt400. Pairs without a larger area, such as kVga with mode 3 or adapter -2, get
// 180 x 144, while kEgaMono and kHercMono give 500 x 288 for both modes tried.
TEST(ChoosePlotAreaTest, SizeByDisplayMode) {
  const AreaCase cases[] = {
      {adapter::kCga, 0, 180, 144},
      {adapter::kCga, 3, 180, 144},
      {adapter::kCga, 4, 500, 144},
      {adapter::kMcga, 2, 180, 144},
      {adapter::kMcga, 4, 500, 144},
      {adapter::kMcga, 5, 500, 408},
      {adapter::kEga, 0, 500, 144},
      {adapter::kEga, 1, 500, 288},
      {adapter::kEga64, 0, 500, 144},
      {adapter::kEga64, 1, 500, 288},
      {adapter::kEgaMono, 3, 500, 288},
      {adapter::kEgaMono, 0, 500, 288},
      {adapter::kHercMono, 0, 500, 288},
      {adapter::kHercMono, 9, 500, 288},
      {adapter::kAtt400, 1, 180, 144},
      {adapter::kAtt400, 4, 500, 144},
      {adapter::kAtt400, 5, 500, 336},
      {adapter::kVga, 0, 500, 144},
      {adapter::kVga, 1, 500, 288},
      {adapter::kVga, 2, 500, 408},
      {adapter::kPc3270, 0, 500, 288},
      {adapter::kIbm8514, 1, 180, 144},
      {adapter::kVga, 3, 180, 144},
      {adapter::kCga, 5, 180, 144},
      {-2, 0, 180, 144},
  };
  for (const AreaCase& c : cases) {
    GraphicsState state;
    state.adapter_code = static_cast<std::int16_t>(c.adapter_code);
    state.mode_code = static_cast<std::int16_t>(c.mode_code);
    // No case expects 1, so a size that ChoosePlotArea leaves unwritten makes the test fail.
    state.plot_width = 1;
    state.plot_height = 1;
    ChoosePlotArea(state);
    EXPECT_EQ(state.plot_width, c.width) << c.adapter_code << ":" << c.mode_code;
    EXPECT_EQ(state.plot_height, c.height) << c.adapter_code << ":" << c.mode_code;
  }
}

TEST(StartGraphicsTest, VgaHiEntersGraphicsWithItsState) {
  PlotMachine pc({adapter::kVga, 2});
  pc.StartGraphics();
  EXPECT_TRUE(pc.machine.framebuffer.active);
  EXPECT_EQ(pc.state.adapter_code, adapter::kVga);
  EXPECT_EQ(pc.state.mode_code, 2);
  EXPECT_EQ(pc.state.plot_width, 500);
  EXPECT_EQ(pc.state.plot_height, 408);
  EXPECT_EQ(pc.state.max_colour, 15);
  EXPECT_EQ(pc.state.max_x, 639);
  EXPECT_EQ(pc.state.max_y, 479);
  EXPECT_EQ(pc.graphics.GetColor(), 15);
  EXPECT_EQ(pc.graphics.GraphResult(), grerror::kOk);
  EXPECT_EQ(pc.console.output, "");
}

// A screen of 720 x 348 has its last pixel at 719, 347, and two colours make 1 the highest. The
// plot area is smaller than the screen and is held apart from it in the state.
TEST(StartGraphicsTest, HerculesGivesItsPlotArea) {
  PlotMachine pc({adapter::kHercMono, 0});
  pc.StartGraphics();
  EXPECT_EQ(pc.state.plot_width, 500);
  EXPECT_EQ(pc.state.plot_height, 288);
  EXPECT_EQ(pc.state.max_x, 719);
  EXPECT_EQ(pc.state.max_y, 347);
  EXPECT_EQ(pc.state.max_colour, 1);
}

// The output is compared whole. Its first line gives the display's mode and then the failure code
// in the driver's place, so mode 1 with result -3 reads "1 -3".
struct ReportCase {
  const char* name;
  pc::DisplayHardware display;
  std::string output;
};

// Start-up failures: the two report lines, one key taken, and the end of the run with
// status 1 while the screen stays in text mode.
TEST(StartGraphicsTest, FailureIsReportedAndEndsTheRunAfterAKey) {
  const ReportCase cases[] = {
      {"no adapter",
       {-2, 0},
       "error grmode,drv: 0 -2\r\ngraphics error: Graphics hardware not detected\r\n"},
      {"IBM 8514 without its driver file",
       {adapter::kIbm8514, 1},
       "error grmode,drv: 1 -3\r\n"
       "graphics error: Device driver file not found (IBM8514.BGI)\r\n"},
      {"IBM 3270 PC without its driver file",
       {adapter::kPc3270, 0},
       "error grmode,drv: 0 -3\r\n"
       "graphics error: Device driver file not found (PC3270.BGI)\r\n"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotMachine pc(c.display);
    // Two keys are queued so that the one left over proves a single read.
    pc.host.Type("xy");
    // The status of a caught ProgramEnd replaces this value; if -1 stays, the start returned
    // instead of ending the run.
    int status = -1;
    try {
      StartGraphics(pc.services(), pc.state);
    } catch (const pc::ProgramEnd& end) {
      status = end.status();
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pc.console.output, c.output);
    EXPECT_EQ(pc.host.keys_left(), 1u) << "exactly one key is read";
    ASSERT_FALSE(pc.host.snapshots().empty());
    EXPECT_FALSE(pc.host.snapshots().back().graphics);
    EXPECT_FALSE(pc.machine.framebuffer.active);
  }
}

TEST(ReportGraphicsErrorTest, ReturnsAtOnceForSuccess) {
  PlotMachine pc;
  ReportGraphicsError(pc.services(), pc.state, grerror::kOk);
  EXPECT_EQ(pc.console.output, "");
  EXPECT_TRUE(pc.host.snapshots().empty()) << "no key was awaited";
}

TEST(RegisterLinkedGraphicsTest, RegistrationFailureNamesTheResourceWithoutAKey) {
  PlotMachine pc;
  // The images are copied before a field is changed, so the linked originals stay intact for the
  // other cases.
  LinkedImage damaged = linked::kHercDriver;
  damaged.signature = 0;
  LinkedImage newer_font = linked::kTriplexFont;
  newer_font.version = LinkedImage::kCurrentVersion + 1;
  LinkedImage damaged_font = linked::kTriplexFont;
  damaged_font.signature = 0;
  const std::pair<LinkedResource, std::string> cases[] = {
      {{"Herc", LinkedResource::Kind::kDriver, damaged},
       "Herc: Invalid device driver file (HERC.BGI)\r\n"},
      {{"Triplex", LinkedResource::Kind::kFont, newer_font}, "Triplex: Invalid version\r\n"},
      {{"Triplex", LinkedResource::Kind::kFont, damaged_font},
       "Triplex: Invalid font file (TRIP.CHR)\r\n"},
  };
  for (const auto& [resource, output] : cases) {
    PlotMachine machine;
    machine.console.output.clear();
    // The bad resource stands between two good ones: registration must pass the first silently and
    // end at the second, with one message as the whole output.
    const LinkedResource resources[] = {kLinkedResources[0], resource, kLinkedResources[1]};
    int status = -1;
    try {
      RegisterLinkedGraphics(machine.services(), resources);
    } catch (const pc::ProgramEnd& end) {
      status = end.status();
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(machine.console.output, output);
    EXPECT_TRUE(machine.host.snapshots().empty()) << "no key is awaited";
  }
  // The linked resources themselves register without a word.
  EXPECT_EQ(pc.console.output, "");
}

}  // namespace
}  // namespace plot
