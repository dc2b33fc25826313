/*
 * Takes the emulated PC from text mode to graphics mode and fills a GraphicsState for the plot.
 * RegisterLinkedGraphics belongs before StartGraphics, because InitGraph looks for a driver that
 * is not registered as a file. StartGraphics detects the display, picks the plot area and enters
 * graphics mode, passing the library's result through ReportGraphicsError after both library
 * steps. Failures end in pc::Halt, so callers get no error value to check.
 */
#include "plot/graphics_startup.h"

#include <string>

#include "pc/program_end.h"

namespace plot {
namespace {

constexpr int kGraphicsFailureStatus = 1;

// An adapter with an inclusive range of its modes. When first_mode is kAnyMode the row fits
// whatever the mode code is, and last_mode is not read.
struct PlotAreaRow {
  int adapter_code;
  int first_mode;
  int last_mode;  // adapters with one mode take any mode code
  std::int16_t width;
  std::int16_t height;
};

constexpr int kAnyMode = -1;

// The plot area by display mode. The 200-line modes leave room for 144 rows, the 350-line
// modes 288, 400 lines 336 and 480 lines 408; the 320-pixel-wide modes 180 columns.
constexpr PlotAreaRow kPlotAreas[] = {
    {adapter::kCga, 0, 3, 180, 144},
    {adapter::kCga, 4, 4, 500, 144},
    {adapter::kMcga, 0, 3, 180, 144},
    {adapter::kMcga, 4, 4, 500, 144},
    {adapter::kMcga, 5, 5, 500, 408},
    {adapter::kEga, 0, 0, 500, 144},
    {adapter::kEga, 1, 1, 500, 288},
    {adapter::kEga64, 0, 0, 500, 144},
    {adapter::kEga64, 1, 1, 500, 288},
    {adapter::kEgaMono, kAnyMode, kAnyMode, 500, 288},
    {adapter::kHercMono, kAnyMode, kAnyMode, 500, 288},
    {adapter::kAtt400, 0, 3, 180, 144},
    {adapter::kAtt400, 4, 4, 500, 144},
    {adapter::kAtt400, 5, 5, 500, 336},
    {adapter::kVga, 0, 0, 500, 144},
    {adapter::kVga, 1, 1, 500, 288},
    {adapter::kVga, 2, 2, 500, 408},
    {adapter::kPc3270, kAnyMode, kAnyMode, 500, 288},
};

// Flushes at once because the callers go on to wait for a key or halt.
void WriteLine(pc::TextDevice& console, const std::string& text) {
  console.Write(text + "\r\n");
  console.Flush();
}

}  // namespace

const std::array<LinkedResource, 5> kLinkedResources = {{
    {"CGA", LinkedResource::Kind::kDriver, linked::kCgaDriver},
    {"EGA/VGA", LinkedResource::Kind::kDriver, linked::kEgaVgaDriver},
    {"Herc", LinkedResource::Kind::kDriver, linked::kHercDriver},
    {"AT&T", LinkedResource::Kind::kDriver, linked::kAttDriver},
    {"Triplex", LinkedResource::Kind::kFont, linked::kTriplexFont},
}};

void RegisterLinkedGraphics(const GraphicsServices& services,
                            std::span<const LinkedResource> resources) {
  for (const LinkedResource& resource : resources) {
    const int handle = resource.kind == LinkedResource::Kind::kDriver
                           ? services.graphics.RegisterDriver(resource.image)
                           : services.graphics.RegisterFont(resource.image);
    if (handle >= 0) continue;
    // Reading the result clears the library's stored code, so it is kept here for the message.
    const int result = services.graphics.GraphResult();
    WriteLine(services.machine.console(),
              std::string(resource.name) + ": " + services.graphics.GraphErrorMsg(result));
    pc::Halt(kGraphicsFailureStatus);
  }
}

// The smallest area is set first and stands when no row fits; otherwise the first fitting row
// wins. VGA with mode 2 passes over the rows for modes 0 and 1 and gets 500 x 408.
void ChoosePlotArea(GraphicsState& state) {
  state.plot_width = 180;
  state.plot_height = 144;
  for (const PlotAreaRow& row : kPlotAreas) {
    if (row.adapter_code != state.adapter_code) continue;
    if (row.first_mode != kAnyMode &&
        (state.mode_code < row.first_mode || state.mode_code > row.last_mode)) {
      continue;
    }
    state.plot_width = row.width;
    state.plot_height = row.height;
    return;
  }
}

void StartGraphics(const GraphicsServices& services, GraphicsState& state) {
  Graphics& graphics = services.graphics;
  int adapter_code = adapter::kDetect;
  int mode_code = 0;
  graphics.DetectGraph(adapter_code, mode_code);
  // The codes go into the state before the check, since ReportGraphicsError prints them from
  // there. Its GraphResult call also clears the result, so the later check sees InitGraph's
  // outcome alone.
  state.adapter_code = static_cast<std::int16_t>(adapter_code);
  state.mode_code = static_cast<std::int16_t>(mode_code);
  ReportGraphicsError(services, state, graphics.GraphResult());

  ChoosePlotArea(state);

  graphics.InitGraph(adapter_code, mode_code, "");
  state.adapter_code = static_cast<std::int16_t>(adapter_code);
  state.mode_code = static_cast<std::int16_t>(mode_code);
  ReportGraphicsError(services, state, graphics.GraphResult());

  graphics.SetTextStyle(kDefaultFont, kHorizontalDirection, 1);
  graphics.SetTextJustify(kLeftText, kTopText);

  // Read after InitGraph, as the colour maximum and screen size belong to the mode entered.
  state.max_colour = static_cast<std::int16_t>(graphics.GetMaxColor());
  graphics.SetBkColor(state.background_colour);
  graphics.SetColor(state.max_colour);

  state.max_x = static_cast<std::int16_t>(graphics.GetMaxX());
  state.max_y = static_cast<std::int16_t>(graphics.GetMaxY());
}

void ReportGraphicsError(const GraphicsServices& services, const GraphicsState& state, int code) {
  if (code == grerror::kOk) return;
  pc::TextDevice& console = services.machine.console();
  WriteLine(console, "error grmode,drv: " + std::to_string(state.mode_code) + " " +
                         std::to_string(state.adapter_code));
  WriteLine(console, "graphics error: " + services.graphics.GraphErrorMsg(code));
  // Holds the message on the screen until the user has pressed a key.
  services.keyboard.WaitForKey();
  pc::Halt(kGraphicsFailureStatus);
}

}  // namespace plot
