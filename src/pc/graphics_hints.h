#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// What the graphics driver notes beside the pixels it draws, for a display that cannot show
// pixels finely enough to read them (a text terminal): which text stands where, and which
// mark was made where. Pixels stay the truth; the hints only say what some of them mean.
// Coordinates are screen pixels, y downward.

enum class TextDirection : std::uint8_t { kHorizontal, kVertical };

// Text drawn in character cells of a bitmap font, each cell `cell_width_px` x
// `cell_height_px`: along a row (kHorizontal) or down a column (kVertical), from the cell
// whose top-left corner is (x, y). `text` holds the characters actually drawn, in code page
// 437.
struct TextHint {
  int x = 0;
  int y = 0;
  TextDirection direction = TextDirection::kHorizontal;
  std::string text;
  std::uint8_t colour = 0;
  int cell_width_px = 8;
  int cell_height_px = 8;
  int order = 0;  // place in the order of all hints drawn since the screen was cleared
  friend bool operator==(const TextHint&, const TextHint&) = default;
};

// The shapes of the small marks a plot sets at its data points.
enum class MarkShape : std::uint8_t { kPlus, kCross, kDiamond, kStar, kFork };

// A mark centred on (x, y) whose pixels lie within `reach_x` and `reach_y` of the centre.
struct MarkHint {
  MarkShape shape = MarkShape::kPlus;
  int x = 0;
  int y = 0;
  int reach_x = 0;
  int reach_y = 0;
  std::uint8_t colour = 0;
  int order = 0;
  friend bool operator==(const MarkHint&, const MarkHint&) = default;
};

struct GraphicsHints {
  std::vector<TextHint> texts;
  std::vector<MarkHint> marks;

  bool empty() const { return texts.empty() && marks.empty(); }
  int size() const { return static_cast<int>(texts.size() + marks.size()); }
  void Clear() {
    texts.clear();
    marks.clear();
  }
  friend bool operator==(const GraphicsHints&, const GraphicsHints&) = default;
};

}  // namespace pc
