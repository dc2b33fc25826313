#include "virtual_printer/page.h"

#include <algorithm>
#include <cmath>

namespace prn {

Page::Page(const Paper& paper, int dots_per_inch)
    : paper_(paper),
      dots_per_inch_(dots_per_inch),
      width_(static_cast<int>(std::lround(paper.width_inch * dots_per_inch))),
      height_(static_cast<int>(std::lround(paper.height_inch * dots_per_inch))),
      bytes_per_row_((static_cast<std::size_t>(width_) + 7) / 8),
      bits_(bytes_per_row_ * static_cast<std::size_t>(height_), 0) {}

std::span<const std::uint8_t> Page::Row(int y) const {
  return {bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_, bytes_per_row_};
}

void Page::Clear() {
  std::fill(bits_.begin(), bits_.end(), 0);
  marked_ = false;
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

void Page::FillDisc(double cx, double cy, double radius) {
  bool inked = false;
  const int y_first = static_cast<int>(std::ceil(cy - radius - 0.5));
  const int y_last = static_cast<int>(std::floor(cy + radius - 0.5));
  for (int y = y_first; y <= y_last; ++y) {
    const double dy = y + 0.5 - cy;
    const double squared = radius * radius - dy * dy;
    if (squared < 0) continue;
    const double half = std::sqrt(squared);
    const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    const int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    if (x1 > x0) {
      FillSpan(y, x0, x1);
      inked = true;
    }
  }
  if (!inked) {
    const int x = static_cast<int>(std::floor(cx));
    const int y = static_cast<int>(std::floor(cy));
    FillSpan(y, x, x + 1);
  }
}

void Page::FillSpan(int y, int x0, int x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * bytes_per_row_;
  for (int x = x0; x < x1;) {
    const auto index = static_cast<std::size_t>(x) / 8;
    const int bit = x % 8;
    if (bit == 0 && x + 8 <= x1) {
      // Whole bytes at a time across the middle of the span.
      const int whole = (x1 - x) / 8;
      std::fill_n(row + index, whole, std::uint8_t{0xFF});
      x += whole * 8;
      continue;
    }
    row[index] = static_cast<std::uint8_t>(row[index] | (0x80 >> bit));
    ++x;
  }
}

}  // namespace prn
