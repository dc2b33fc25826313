#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/framebuffer.h"
#include "picture/picture_geometry.h"

namespace picture {

// The ink of the framebuffer's hinted texts and marks, for a picture that shows them drawn
// again: every lit pixel inside a hint's box goes unless a line runs through it, that is,
// unless its row or its column runs on lit out of the box, through other hints' boxes if need
// be, to a pixel that no hint's box holds. So an axis under a row of marks stays whole while
// the marks' strokes go. As a patch of the rows it touches, so that the picture is scaled
// from the framebuffer without a copy of it.
class HintedInk final : public SourceRowPatch {
 public:
  explicit HintedInk(const pc::Framebuffer& framebuffer);

  bool Changes(int y) const override;
  void Apply(int y, std::uint8_t* row) const override;
  std::size_t width() const { return width_; }

 private:
  std::size_t width_;
  std::vector<std::uint64_t> erased_;  // a bit a pixel, row by row: ink to clear
  std::vector<bool> rows_;             // whether a row has any
};

}  // namespace picture
