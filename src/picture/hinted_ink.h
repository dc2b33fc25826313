#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/framebuffer.h"
#include "picture/picture_geometry.h"

namespace picture {

// The ink of the framebuffer's hinted texts and marks, for a picture that shows them drawn
// again: every lit pixel inside a hint's box goes unless a line runs through it, that is,
// unless its row or its column runs on lit out of the box, through other hints' boxes if need
// be, to a pixel that no hint's box holds. So an axis under a row of marks stays whole while
// the marks' strokes go. As the pixels scaling leaves out, so that the picture is scaled
// from the framebuffer without a copy of it.
class HintedInk final : public LeftOutPixels {
 public:
  explicit HintedInk(const pc::Framebuffer& framebuffer);

  std::span<const std::uint32_t> Columns(int y) const override;

 private:
  // The columns of the ink to clear, row by row; row y's from row_begin_[y] to row_begin_[y + 1].
  std::vector<std::uint32_t> columns_;
  std::vector<std::uint32_t> row_begin_;
};

}  // namespace picture
