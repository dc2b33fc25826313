#include "picture/picture_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "picture/eight_pixels.h"

namespace picture {
namespace {

// A PC monitor's picture is 4 units wide for 3 high, whatever the mode's pixel count.
constexpr int kMonitorWidthUnits = 4;
constexpr int kMonitorHeightUnits = 3;

// The source coordinates each target coordinate covers: at least one, so enlarging repeats.
std::vector<PixelSpan> SourceSpans(int source_size, int target_size) {
  std::vector<PixelSpan> spans(static_cast<std::size_t>(target_size));
  for (int t = 0; t < target_size; ++t) {
    const auto begin = static_cast<int>(static_cast<long long>(t) * source_size / target_size);
    auto end = static_cast<int>(static_cast<long long>(t + 1) * source_size / target_size);
    spans[static_cast<std::size_t>(t)] = {begin, std::max(end, begin + 1)};
  }
  return spans;
}

constexpr std::size_t kWordBytes = 8;
// Rows are copied in runs where the runs and the target pixels of more than one source pixel
// come to at most one for this many target pixels.
constexpr std::size_t kShortestRunsOnAverage = 16;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The higher of each pair of bytes of two words, for bytes under 128 (colour numbers): a
// byte of a with its top bit set, less the byte of b, keeps that bit where a >= b, and no
// borrow reaches the next byte.
std::uint64_t HigherBytes(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_not_less = (((a | kHighBits) - b) & kHighBits) >> 7;
  const std::uint64_t mask = a_not_less * 0xFF;
  return (a & mask) | (b & ~mask);
}

// Raises each byte of `row` to the one of `source` where that is higher; a plot is mostly
// background, and a word of it changes nothing.
void RaiseRow(std::uint8_t* row, const std::uint8_t* source, std::size_t width) {
  std::size_t x = 0;
  for (; x + kWordBytes <= width; x += kWordBytes) {
    const std::uint64_t lit = LoadEightPixels(source + x);
    if (lit == 0) continue;
    const std::uint64_t higher = HigherBytes(LoadEightPixels(row + x), lit);
    std::memcpy(row + x, &higher, sizeof higher);
  }
  for (; x < width; ++x) row[x] = std::max(row[x], source[x]);
}

}  // namespace

PicturePlacement PlacePicture(const TerminalGeometry& terminal, PictureLimit limit) {
  const bool cell_known = SaneCell(terminal.cell_width_px, terminal.cell_height_px);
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

LitRowScaler::LitRowScaler(const pc::Framebuffer& framebuffer, int width, int height,
                           const LeftOutPixels* left_out)
    : framebuffer_(framebuffer),
      width_(static_cast<std::size_t>(std::max(width, 0))),
      columns_(SourceSpans(framebuffer.width, std::max(width, 0))),
      rows_(SourceSpans(framebuffer.height, std::max(height, 0))),
      one_per_column_(framebuffer.width <= width),
      down_(static_cast<std::size_t>(framebuffer.width)),
      left_out_(left_out) {
  if (!one_per_column_) {
    // Reducing across, the target pixel each source pixel falls in.
    owner_.resize(static_cast<std::size_t>(framebuffer.width));
    for (std::size_t x = 0; x < width_; ++x) {
      for (int source_x = columns_[x].begin; source_x < columns_[x].end; ++source_x) {
        owner_[static_cast<std::size_t>(source_x)] = x;
      }
    }
    PlanCopies();
    return;
  }
  // Enlarging across, the target pixels of one source pixel are a run: where each begins.
  target_begin_.assign(static_cast<std::size_t>(framebuffer.width) + 1, width_);
  for (std::size_t x = width_; x-- > 0;) {
    target_begin_[static_cast<std::size_t>(columns_[x].begin)] = x;
  }
}

void LitRowScaler::PlanCopies() {
  std::vector<ColumnCopy> copies;
  std::vector<std::size_t> merged;
  for (std::size_t x = 0; x < width_; ++x) {
    const PixelSpan span = columns_[x];
    const auto source = static_cast<std::size_t>(span.begin);
    if (span.end - span.begin > 1) {
      merged.push_back(x);
    } else if (!copies.empty() && copies.back().target + copies.back().count == x &&
               copies.back().source + copies.back().count == source) {
      ++copies.back().count;
    } else {
      copies.push_back({x, source, 1});
    }
  }
  // Worth it where the runs are long (a reduction by a few per cent, as a picture a little
  // smaller than the framebuffer gets): a row of short runs is quicker passed over a word of
  // background at a time.
  if ((copies.size() + merged.size()) * kShortestRunsOnAverage > width_) return;
  copies_ = std::move(copies);
  merged_ = std::move(merged);
}

bool LitRowScaler::RepeatsRowAbove(int y) const {
  return y > 0 &&
         rows_[static_cast<std::size_t>(y)].begin == rows_[static_cast<std::size_t>(y - 1)].begin;
}

const std::uint8_t* LitRowScaler::SourceRow(int source_y) {
  const std::uint8_t* row =
      framebuffer_.pixels.data() +
      static_cast<std::size_t>(source_y) * static_cast<std::size_t>(framebuffer_.width);
  if (left_out_ == nullptr) return row;
  const std::span<const std::uint32_t> columns = left_out_->Columns(source_y);
  if (columns.empty()) return row;
  cleared_.assign(row, row + framebuffer_.width);
  for (const std::uint32_t x : columns) cleared_[x] = 0;
  return cleared_.data();
}

void LitRowScaler::RaiseToRow(int source_y) {
  const std::uint8_t* row =
      framebuffer_.pixels.data() +
      static_cast<std::size_t>(source_y) * static_cast<std::size_t>(framebuffer_.width);
  const std::size_t source_width = static_cast<std::size_t>(framebuffer_.width);
  if (left_out_ == nullptr) {
    RaiseRow(down_.data(), row, source_width);
    return;
  }
  // Raised by the whole row, then the columns left out put back as they were: the highest
  // of the other rows (a left-out pixel counts as background, which raises nothing).
  const std::span<const std::uint32_t> columns = left_out_->Columns(source_y);
  kept_.clear();
  for (const std::uint32_t x : columns) kept_.push_back(down_[x]);
  RaiseRow(down_.data(), row, source_width);
  for (std::size_t i = 0; i < columns.size(); ++i) down_[columns[i]] = kept_[i];
}

void LitRowScaler::ReduceAcross(const std::uint8_t* source, std::uint8_t* target) const {
  if (one_per_column_) {
    // Each source pixel fills the target pixels it covers; a plot is mostly background, so
    // only lit pixels are written over a blank row.
    std::fill_n(target, width_, std::uint8_t{0});
    for (std::size_t x = 0; x + 1 < target_begin_.size(); ++x) {
      if (source[x] != 0) {
        std::fill(target + target_begin_[x], target + target_begin_[x + 1], source[x]);
      }
    }
  } else if (!copies_.empty() || !merged_.empty()) {
    // Every target pixel is written: the runs of one source pixel each copied, the others
    // the highest of theirs.
    for (const ColumnCopy& copy : copies_)
      std::copy_n(source + copy.source, copy.count, target + copy.target);
    for (const std::size_t x : merged_) {
      const PixelSpan span = columns_[x];
      target[x] = *std::max_element(source + span.begin, source + span.end);
    }
  } else {
    // Each source pixel belongs to one target pixel: only the lit ones are looked at, eight
    // blank ones at a time passed over.
    std::fill_n(target, width_, std::uint8_t{0});
    const std::size_t source_width = owner_.size();
    std::size_t x = 0;
    while (x < source_width) {
      if (x + kWordBytes <= source_width && LoadEightPixels(source + x) == 0) {
        x += kWordBytes;
        continue;
      }
      const std::size_t end = std::min(x + kWordBytes, source_width);
      for (; x < end; ++x) {
        std::uint8_t& pixel = target[owner_[x]];
        pixel = std::max(pixel, source[x]);
      }
    }
  }
}

void LitRowScaler::Row(int y, std::uint8_t* target) {
  const PixelSpan span = rows_[static_cast<std::size_t>(y)];
  if (span.end - span.begin == 1) {
    ReduceAcross(SourceRow(span.begin), target);
    return;
  }
  // Each target pixel takes the highest of its source rectangle: the source rows are first
  // taken down to one, the highest of each column, eight at a time, which is then reduced
  // across once.
  const std::size_t source_width = static_cast<std::size_t>(framebuffer_.width);
  std::copy_n(SourceRow(span.begin), source_width, down_.data());
  for (int source_y = span.begin + 1; source_y < span.end; ++source_y) RaiseToRow(source_y);
  ReduceAcross(down_.data(), target);
}

void ScaleLitPixelsInto(const pc::Framebuffer& framebuffer, int width, int height,
                        std::vector<std::uint8_t>& out, const LeftOutPixels* left_out) {
  if (width <= 0 || height <= 0) {
    out.clear();
    return;
  }
  const std::size_t target_width = static_cast<std::size_t>(width);
  if (framebuffer.width == width && framebuffer.height == height) {
    out.assign(framebuffer.pixels.begin(), framebuffer.pixels.end());
    for (int y = 0; left_out != nullptr && y < height; ++y) {
      std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * target_width;
      for (const std::uint32_t x : left_out->Columns(y)) row[x] = 0;
    }
    return;
  }
  out.resize(target_width * static_cast<std::size_t>(height));
  if (framebuffer.width <= 0 || framebuffer.height <= 0) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return;
  }
  // A target row with the same source rows as the one above is a copy of it (the spans of a
  // reduction never overlap, so no source row is reduced twice).
  LitRowScaler scaler(framebuffer, width, height, left_out);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * target_width;
    if (scaler.RepeatsRowAbove(y)) {
      std::copy_n(target - target_width, target_width, target);
    } else {
      scaler.Row(y, target);
    }
  }
}

std::vector<std::uint8_t> ScaleLitPixels(const pc::Framebuffer& framebuffer, int width,
                                         int height) {
  std::vector<std::uint8_t> out;
  ScaleLitPixelsInto(framebuffer, width, height, out);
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

}  // namespace picture
