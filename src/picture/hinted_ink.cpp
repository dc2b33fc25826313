#include "picture/hinted_ink.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/eight_pixels.h"

namespace picture {
namespace {

// Screen pixels, inclusive.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

Box TextBox(const pc::TextHint& text) {
  const auto count = static_cast<int>(text.text.size());
  if (text.direction == pc::TextDirection::kVertical) {
    return {text.x, text.y, text.x + text.cell_width_px - 1,
            text.y + count * text.cell_height_px - 1};
  }
  return {text.x, text.y, text.x + count * text.cell_width_px - 1,
          text.y + text.cell_height_px - 1};
}

Box MarkBox(const pc::MarkHint& mark) {
  return {mark.x - mark.reach_x, mark.y - mark.reach_y, mark.x + mark.reach_x,
          mark.y + mark.reach_y};
}

class Eraser {
 public:
  explicit Eraser(const pc::Framebuffer& original)
      : original_(original), in_box_((original.pixels.size() + 63) / 64, 0) {}

  // Boxes are clipped to the screen; an empty one is left out.
  void Add(Box box) {
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, original_.width - 1);
    box.bottom = std::min(box.bottom, original_.height - 1);
    if (box.left > box.right || box.top > box.bottom) return;
    boxes_.push_back(box);
    // A row of the box is a run of bits: whole words at a time.
    for (int y = box.top; y <= box.bottom; ++y) {
      std::size_t first = Index(box.left, y);
      const std::size_t last = Index(box.right, y);
      while (first <= last) {
        const std::size_t word_end = std::min(last, first | 63);
        const std::size_t count = word_end - first + 1;
        const std::uint64_t bits =
            count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        in_box_[first / 64] |= bits << (first % 64);
        first = word_end + 1;
      }
    }
  }

  // Calls `erase(x, y)` for each pixel to be cleared (a pixel in two boxes maybe twice).
  template <typename Erase>
  void ForEachErased(Erase erase) const {
    for (const Box& box : boxes_) {
      for (int y = box.top; y <= box.bottom; ++y) {
        if (RunsOut(box.left - 1, y, -1, 0) || RunsOut(box.right + 1, y, 1, 0)) continue;
        // The lit pixels of the box's row, eight at a time.
        for (int x = box.left; x <= box.right; x += 8) {
          for (unsigned lit = LitPixels(x, y, std::min(8, box.right - x + 1)); lit != 0;
               lit &= lit - 1) {
            const int lit_x = x + std::countr_zero(lit);
            if (RunsOut(lit_x, box.top - 1, 0, -1) || RunsOut(lit_x, box.bottom + 1, 0, 1)) {
              continue;
            }
            erase(lit_x, y);
          }
        }
      }
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(original_.width) +
           static_cast<std::size_t>(x);
  }

  // A bit for each of the `count` (at most 8) pixels from (x, y) that is lit.
  unsigned LitPixels(int x, int y, int count) const {
    const std::size_t i = Index(x, y);
    const std::uint8_t* pixels = original_.pixels.data();
    if (i + 8 <= original_.pixels.size()) {
      return LitBitsOfEight(LoadEightPixels(pixels + i)) & ((1U << count) - 1);
    }
    unsigned lit = 0;
    for (int k = 0; k < count; ++k) {
      if (pixels[i + static_cast<std::size_t>(k)] != 0) lit |= 1U << k;
    }
    return lit;
  }

  // Whether lit pixels run from (x, y) in steps of (dx, dy) through the boxes of other hints
  // to a lit pixel outside every box: a line that passes a row of marks stays.
  bool RunsOut(int x, int y, int dx, int dy) const {
    if (!original_.Contains(x, y)) return false;
    // The pixels from (x, y) to the edge, and the step of the index between them: 1 or a row.
    const int count = dx < 0   ? x + 1
                      : dx > 0 ? original_.width - x
                      : dy < 0 ? y + 1
                               : original_.height - y;
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * original_.width + dx;
    const std::uint8_t* pixels = original_.pixels.data();
    auto i = static_cast<std::ptrdiff_t>(Index(x, y));
    for (int n = 0; n < count; ++n, i += step) {
      if (pixels[i] == 0) return false;
      const auto bit = static_cast<std::size_t>(i);
      if ((in_box_[bit / 64] >> (bit % 64) & 1) == 0) return true;
    }
    return false;
  }

  const pc::Framebuffer& original_;
  std::vector<std::uint64_t> in_box_;  // a bit a pixel: inside a hint's box
  std::vector<Box> boxes_;
};

}  // namespace

HintedInk::HintedInk(const pc::Framebuffer& framebuffer)
    : row_begin_(static_cast<std::size_t>(std::max(framebuffer.height, 0)) + 1, 0) {
  Eraser eraser(framebuffer);
  for (const pc::TextHint& text : framebuffer.hints.texts) eraser.Add(TextBox(text));
  for (const pc::MarkHint& mark : framebuffer.hints.marks) eraser.Add(MarkBox(mark));
  struct Pixel {
    int x;
    int y;
  };
  std::vector<Pixel> erased;
  eraser.ForEachErased([&erased](int x, int y) { erased.push_back({x, y}); });
  // Put in order of rows by counting each row's.
  for (const Pixel& pixel : erased) ++row_begin_[static_cast<std::size_t>(pixel.y) + 1];
  for (std::size_t y = 1; y < row_begin_.size(); ++y) row_begin_[y] += row_begin_[y - 1];
  columns_.resize(erased.size());
  std::vector<std::uint32_t> next(row_begin_.begin(), row_begin_.end() - 1);
  for (const Pixel& pixel : erased) {
    columns_[next[static_cast<std::size_t>(pixel.y)]++] = static_cast<std::uint32_t>(pixel.x);
  }
}

std::span<const std::uint32_t> HintedInk::Columns(int y) const {
  const auto row = static_cast<std::size_t>(y);
  return std::span(columns_).subspan(row_begin_[row], row_begin_[row + 1] - row_begin_[row]);
}

}  // namespace picture
