#pragma once

#include <functional>

#include "plot/graphics.h"
#include "plot/graphics_startup.h"
#include "plot/world_window.h"
#include "records/data_matrix.h"
#include "records/plot_settings.h"

namespace plot {

// Everything one plot run reads and draws with. The records are owned by the caller and live
// for the whole program; a run only reads the data and the settings.
struct PlotRun {
  GraphicsServices services;
  GraphicsState& state;
  WorldWindows& windows;
  const records::DataMatrix& data;
  const records::PlotSettings& settings;
};

// Layout of the plot area in outer-window coordinates: its top-left corner lies at screen
// (100, 20), the outer window's origin at (4, 4).
constexpr int kOuterMargin = 4;
constexpr int kPlotLeft = 96;
constexpr int kPlotTop = 16;
constexpr int kMarkerSize = 2;

// A range whose ends are equal (one case, or all values alike) would give a window without a
// scale; it is widened by 1% of the value on each side, or to -1 .. 1 around 0. Other ranges
// are left alone.
void WidenEqualRange(double& low, double& high);

// Starts graphics, then draws the outer frame, title, axis labels, axes, ticks and tick
// numbers. Leaves the plot window selected.
void DrawPlotFrame(PlotRun& run);

// The whole plot: the frame, then one marker per plotted value, then the outer window is
// selected and `finish_output` runs (it waits for a key, prints and closes graphics).
void DrawScatterPlot(PlotRun& run, const std::function<void()>& finish_output);

}  // namespace plot
