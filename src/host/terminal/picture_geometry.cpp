#include "host/terminal/picture_geometry.h"

#include <algorithm>
#include <cstddef>

namespace host {
namespace {

// A PC monitor's picture is 4 units wide for 3 high, whatever the mode's pixel count.
constexpr int kMonitorWidthUnits = 4;
constexpr int kMonitorHeightUnits = 3;

struct Span {
  int begin = 0;
  int end = 0;
};

// The source coordinates each target coordinate covers: at least one, so enlarging repeats.
std::vector<Span> SourceSpans(int source_size, int target_size) {
  std::vector<Span> spans(static_cast<std::size_t>(target_size));
  for (int t = 0; t < target_size; ++t) {
    const auto begin = static_cast<int>(static_cast<long long>(t) * source_size / target_size);
    auto end = static_cast<int>(static_cast<long long>(t + 1) * source_size / target_size);
    spans[static_cast<std::size_t>(t)] = {begin, std::max(end, begin + 1)};
  }
  return spans;
}

}  // namespace

PicturePlacement PlacePicture(const TerminalGeometry& terminal, PictureLimit limit) {
  const bool cell_known = terminal.cell_width_px > 0 && terminal.cell_height_px > 0;
  const long long cell_width = cell_known ? terminal.cell_width_px : kFallbackCellWidthPx;
  const long long cell_height = cell_known ? terminal.cell_height_px : kFallbackCellHeightPx;
  // An image that reaches the last row makes the terminal scroll when the cursor moves on
  // below it, and the whole screen would move up a line.
  const long long usable_rows = terminal.rows - 1;
  if (usable_rows <= 0 || terminal.columns <= 0) return {};
  long long row_limit = usable_rows;
  long long column_limit = terminal.columns;
  if (limit.rows > 0) row_limit = std::min<long long>(row_limit, limit.rows);
  if (limit.columns > 0) column_limit = std::min<long long>(column_limit, limit.columns);

  // Rows first: the tallest picture whose 4:3 width fits; rounding to whole cells keeps the
  // shape within half a cell.
  long long rows = row_limit;
  long long columns =
      (2 * rows * cell_height * kMonitorWidthUnits + cell_width * kMonitorHeightUnits) /
      (2 * cell_width * kMonitorHeightUnits);
  if (columns > column_limit) {
    columns = column_limit;
    rows = (2 * columns * cell_width * kMonitorHeightUnits + cell_height * kMonitorWidthUnits) /
           (2 * cell_height * kMonitorWidthUnits);
    rows = std::min(rows, row_limit);
  }
  if (rows <= 0 || columns <= 0) return {};
  PicturePlacement placement;
  placement.rows = static_cast<int>(rows);
  placement.columns = static_cast<int>(columns);
  placement.top_row = static_cast<int>((usable_rows - rows) / 2);
  placement.left_column = static_cast<int>((terminal.columns - columns) / 2);
  return placement;
}

std::vector<std::uint8_t> ScaleLitPixels(const pc::Framebuffer& framebuffer, int width,
                                         int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t target_width = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> out(target_width * static_cast<std::size_t>(height), 0);
  if (framebuffer.width <= 0 || framebuffer.height <= 0) return out;
  if (framebuffer.width == width && framebuffer.height == height) return framebuffer.pixels;

  const std::vector<Span> columns = SourceSpans(framebuffer.width, width);
  const std::vector<Span> rows = SourceSpans(framebuffer.height, height);
  // Enlarging across, every target pixel has one source pixel: a look-up.
  const bool one_per_column = framebuffer.width <= width;
  std::vector<std::size_t> column_source(target_width);
  for (std::size_t x = 0; x < target_width; ++x) {
    column_source[x] = static_cast<std::size_t>(columns[x].begin);
  }
  const auto reduce_across = [&](int source_y, std::uint8_t* target) {
    const std::uint8_t* source =
        framebuffer.pixels.data() +
        static_cast<std::size_t>(source_y) * static_cast<std::size_t>(framebuffer.width);
    if (one_per_column) {
      for (std::size_t x = 0; x < target_width; ++x) target[x] = source[column_source[x]];
    } else {
      for (std::size_t x = 0; x < target_width; ++x) {
        target[x] = *std::max_element(source + columns[x].begin, source + columns[x].end);
      }
    }
  };
  // Down: the source rows of one target row are reduced across, then the highest of them
  // taken; a target row with the same source rows as the one above is a copy of it (the
  // spans of a reduction never overlap, so no source row is reduced twice).
  std::vector<std::uint8_t> across(target_width);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * target_width;
    const Span span = rows[static_cast<std::size_t>(y)];
    if (y > 0 && span.begin == rows[static_cast<std::size_t>(y - 1)].begin) {
      std::copy_n(target - target_width, target_width, target);
      continue;
    }
    reduce_across(span.begin, target);
    for (int source_y = span.begin + 1; source_y < span.end; ++source_y) {
      reduce_across(source_y, across.data());
      for (std::size_t x = 0; x < target_width; ++x) target[x] = std::max(target[x], across[x]);
    }
  }
  return out;
}

ScaledPixels::ScaledPixels(const pc::Framebuffer& framebuffer, int width, int height) {
  if (framebuffer.width == width && framebuffer.height == height) {
    view_ = framebuffer.pixels;
  } else {
    scaled_ = ScaleLitPixels(framebuffer, width, height);
    view_ = scaled_;
  }
}

}  // namespace host
