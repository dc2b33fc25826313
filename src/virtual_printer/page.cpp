/*
 * Draws rectangles and round dots into a sheet's packed 1-bit rows and reads them back. Both
 * shapes go through FillSpan, which clips to the sheet and sets the bits, so callers may pass
 * coordinates outside it. A disc is first turned into half widths per row by RowsOfDisc, which
 * dots at the same height can share. Drawing leaves the sheet's mark alone; whoever prints calls
 * Mark.
 */
#include "virtual_printer/page.h"

#include <algorithm>
#include <cmath>

namespace prn {

Page::Page(const Paper& paper, int dots_per_inch, bool turned)
    : paper_(paper),
      turned_(turned),
      dots_per_inch_(dots_per_inch),
      width_(static_cast<int>(
          std::lround((turned ? paper.height_inch : paper.width_inch) * dots_per_inch))),
      height_(static_cast<int>(
          std::lround((turned ? paper.width_inch : paper.height_inch) * dots_per_inch))),
      bytes_per_row_((static_cast<std::size_t>(width_) + 7) / 8),
      bits_(bytes_per_row_ * static_cast<std::size_t>(height_), 0) {}

std::span<const std::uint8_t> Page::Row(int y) const {
  return {bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_, bytes_per_row_};
}

void Page::Clear() {
  std::fill(bits_.begin(), bits_.end(), 0);
  marked_ = false;
}

// Pixels are copied one for one, not scaled to the resolution. `other` must be a different sheet,
// since this one is blanked first.
void Page::CopyFrom(const Page& other) {
  std::fill(bits_.begin(), bits_.end(), 0);
  const int rows = std::min(height_, other.height_);
  const std::size_t bytes = std::min(bytes_per_row_, other.bytes_per_row_);
  for (int y = 0; y < rows; ++y) {
    std::copy_n(other.Row(y).data(), bytes,
                bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_);
  }
  // Bits past the last pixel of a row stay blank.
  if (width_ < other.width_) ClearFrom(width_);
  marked_ = other.marked_;
}

void Page::ClearFrom(int x) {
  // From `x` to the row's last byte, the bits past the last pixel too.
  const auto first = static_cast<std::size_t>(std::max(x, 0)) / 8;
  if (first >= bytes_per_row_) return;
  // Bits left of x in its byte survive: for x = 10, 0xFF00 >> 2 ends in 0xC0, which keeps pixels 8
  // and 9.
  const auto keep = static_cast<std::uint8_t>(0xFF00 >> (std::max(x, 0) % 8));
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_;
    row[first] &= keep;
    std::fill(row + first + 1, row + bytes_per_row_, std::uint8_t{0});
  }
}

bool Page::Ink(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const std::uint8_t byte = Row(y)[static_cast<std::size_t>(x) / 8];
  return (byte & (0x80 >> (x % 8))) != 0;
}

void Page::FillRect(int x0, int y0, int x1, int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) FillSpan(y, x0, x1);
}

namespace {

// std::floor and std::ceil for values well inside int's range, exactly as they round, without
// the library call they are on processors before SSE 4.1 (a dot is drawn with four of them
// per row).
int Floor(double value) {
  // The cast cuts towards zero, so only negative fractions need the step down: -2.5 becomes -2,
  // then -3.
  const int truncated = static_cast<int>(value);
  return truncated - (value < truncated ? 1 : 0);
}
int Ceil(double value) {
  const int truncated = static_cast<int>(value);
  return truncated + (value > truncated ? 1 : 0);
}

}  // namespace

void Page::FillDisc(double cx, double cy, double radius) {
  DiscRows rows;
  RowsOfDisc(cy, radius, rows);
  FillDisc(cx, rows);
}

void Page::RowsOfDisc(double cy, double radius, DiscRows& rows) {
  rows.cy = cy;
  // Row y has its centre at y + 0.5, hence the half taken off. With cy 10 and radius 2 the rows
  // are 8 to 11.
  rows.first = Ceil(cy - radius - 0.5);
  const int last = Floor(cy + radius - 0.5);
  rows.halves.clear();
  for (int y = rows.first; y <= last; ++y) {
    const double dy = y + 0.5 - cy;
    const double squared = radius * radius - dy * dy;
    // Rounding can put an edge row just outside the disc; -1 marks it, as a square root would give
    // NaN.
    rows.halves.push_back(squared < 0 ? -1.0 : std::sqrt(squared));
  }
}

void Page::FillDisc(double cx, const DiscRows& rows) {
  bool inked = false;
  int y = rows.first;
  for (const double half : rows.halves) {
    if (half >= 0) {
      const int x0 = Ceil(cx - half - 0.5);
      const int x1 = Floor(cx + half - 0.5) + 1;
      if (x1 > x0) {
        FillSpan(y, x0, x1);
        inked = true;
      }
    }
    ++y;
  }
  // A dot that lies between pixel centres, such as radius 0.3 at (10, 10), has no row or span and
  // gets pixel (10, 10). A span clipped off the sheet still counts as inked.
  if (!inked) {
    const int x = Floor(cx);
    FillSpan(Floor(rows.cy), x, x + 1);
  }
}

void Page::FillSpan(int y, int x0, int x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_;
  const auto first = static_cast<std::size_t>(x0) / 8;
  const auto last = static_cast<std::size_t>(x1 - 1) / 8;
  // The bits from x0 on in the first byte, and up to x1 in the last; whole bytes between.
  const auto head = static_cast<std::uint8_t>(0xFF >> (x0 % 8));
  // For x1 = 13 the shift is 3 and the mask 0xF8, pixels 8 to 12.
  const auto tail = static_cast<std::uint8_t>(0xFF << (7 - (x1 - 1) % 8));
  if (first == last) {
    row[first] = static_cast<std::uint8_t>(row[first] | (head & tail));
    return;
  }
  row[first] = static_cast<std::uint8_t>(row[first] | head);
  std::fill(row + first + 1, row + last, std::uint8_t{0xFF});
  row[last] = static_cast<std::uint8_t>(row[last] | tail);
}

}  // namespace prn
