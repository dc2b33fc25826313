#include "picture/hinted_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "pc/bitmap_font.h"
#include "picture/eight_pixels.h"
#include "picture/hinted_ink.h"
#include "picture/picture_geometry.h"

namespace picture {
namespace {

// Picture pixels, inclusive.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool Touches(const Box& other) const {
    // A pixel between two texts keeps them apart.
    return left <= other.right + 1 && other.left <= right + 1 && top <= other.bottom + 1 &&
           other.top <= bottom + 1;
  }
  Box Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// Which pixels of a picture are lit, a bit each, to ask of a box whether it holds any. A word
// of 64 pixels is worked out the first time a box reaches it: the texts ask only about the
// places around them, a small part of the picture.
class LitPixels {
 public:
  LitPixels(std::span<const std::uint8_t> pixels, int width, int height)
      : pixels_(pixels),
        width_(static_cast<std::size_t>(width)),
        words_per_row_((width_ + 63) / 64),
        bits_(words_per_row_ * static_cast<std::size_t>(height), 0),
        known_(bits_.size(), false) {}

  // `box` lies inside the picture.
  bool AnyIn(const Box& box) {
    const auto first = static_cast<std::size_t>(box.left);
    const auto last = static_cast<std::size_t>(box.right);
    for (int y = box.top; y <= box.bottom; ++y) {
      for (std::size_t word = first / 64; word <= last / 64; ++word) {
        std::uint64_t bits = Word(static_cast<std::size_t>(y), word);
        if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
        if (word == last / 64 && last % 64 != 63) bits &= (std::uint64_t{1} << (last % 64 + 1)) - 1;
        if (bits != 0) return true;
      }
    }
    return false;
  }

 private:
  std::uint64_t Word(std::size_t y, std::size_t word) {
    const std::size_t index = y * words_per_row_ + word;
    if (known_[index]) return bits_[index];
    const std::uint8_t* line = pixels_.data() + y * width_;
    const std::size_t begin = word * 64;
    const std::size_t end = std::min(begin + 64, width_);
    std::uint64_t bits = 0;
    std::size_t x = begin;
    for (; x + 8 <= end; x += 8) {
      bits |= std::uint64_t{LitBitsOfEight(LoadEightPixels(line + x))} << (x - begin);
    }
    for (; x < end; ++x) {
      if (line[x] != 0) bits |= std::uint64_t{1} << (x - begin);
    }
    known_[index] = true;
    bits_[index] = bits;
    return bits;
  }

  std::span<const std::uint8_t> pixels_;
  std::size_t width_;
  std::size_t words_per_row_;
  std::vector<std::uint64_t> bits_;
  std::vector<bool> known_;  // whether the word of bits_ has been worked out
};

struct Scale {
  double x = 1;
  double y = 1;
};

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Where the text of `hint` goes at the picture's scale before it looks for room: its ends'
// blanks dropped, its anchor kept.
PlacedText AnchoredText(const pc::TextHint& hint, Scale scale, int glyph_scale) {
  PlacedText placed;
  placed.scale = glyph_scale;
  placed.direction = hint.direction;
  placed.colour = hint.colour;
  const std::size_t first = hint.text.find_first_not_of(' ');
  if (first == std::string::npos) return placed;
  const std::size_t last = hint.text.find_last_not_of(' ');
  placed.text = hint.text.substr(first, last - first + 1);
  const bool across = hint.direction == pc::TextDirection::kHorizontal;
  const int cell_along = across ? hint.cell_width_px : hint.cell_height_px;
  const int cell_side = across ? hint.cell_height_px : hint.cell_width_px;
  const double scale_along = across ? scale.x : scale.y;
  const double scale_side = across ? scale.y : scale.x;
  const int start = across ? hint.x : hint.y;
  const int side = across ? hint.y : hint.x;
  const int length_px = static_cast<int>(placed.text.size()) * pc::kGlyphSize * glyph_scale;
  int along = 0;
  if (first > 0) {
    // Right-aligned in its field: it ends where the field does.
    along = Round((start + static_cast<double>(hint.text.size()) * cell_along) * scale_along) -
            length_px;
  } else if (last + 1 < hint.text.size()) {
    along = Round(start * scale_along);
  } else {
    const double middle = start + static_cast<double>(placed.text.size()) * cell_along / 2.0;
    along = Round(middle * scale_along - length_px / 2.0);
  }
  const int across_px =
      Round((side + cell_side / 2.0) * scale_side - pc::kGlyphSize * glyph_scale / 2.0);
  placed.x = across ? along : across_px;
  placed.y = across ? across_px : along;
  return placed;
}

Box TextBox(const PlacedText& text) {
  const int glyph_px = pc::kGlyphSize * text.scale;
  const int length_px = static_cast<int>(text.text.size()) * glyph_px;
  if (text.direction == pc::TextDirection::kVertical) {
    return {text.x, text.y, text.x + glyph_px - 1, text.y + length_px - 1};
  }
  return {text.x, text.y, text.x + length_px - 1, text.y + glyph_px - 1};
}

// The moves a text may make to find room, nearest first (in the order made, where two are as
// near): up to a glyph along its line, and across it up to two glyphs and a gap each side, so
// that tick numbers too long to stand in one row stand in two. Ordered by counting the moves
// at each squared distance.
std::vector<std::pair<int, int>> Moves(int glyph_px, pc::TextDirection direction) {
  const int across = 2 * glyph_px + 2;
  const auto distance = [](int side, int along) {
    return static_cast<std::size_t>(side * side + along * along);
  };
  std::vector<std::size_t> place(distance(across, glyph_px) + 2, 0);
  for (int side = -across; side <= across; ++side) {
    for (int along = -glyph_px; along <= glyph_px; ++along) ++place[distance(side, along) + 1];
  }
  for (std::size_t d = 1; d < place.size(); ++d) place[d] += place[d - 1];
  std::vector<std::pair<int, int>> moves(place.back());
  for (int side = -across; side <= across; ++side) {
    for (int along = -glyph_px; along <= glyph_px; ++along) {
      moves[place[distance(side, along)]++] = direction == pc::TextDirection::kHorizontal
                                                  ? std::pair{along, side}
                                                  : std::pair{side, along};
    }
  }
  return moves;
}

class Canvas {
 public:
  Canvas(std::vector<std::uint8_t>& pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height) {}

  void Block(int x, int y, int size, std::uint8_t colour) {
    if (size == 1) {
      // Most texts and marks are drawn at the picture's own scale.
      if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = colour;
      }
      return;
    }
    for (int row = std::max(y, 0); row < std::min(y + size, height_); ++row) {
      for (int column = std::max(x, 0); column < std::min(x + size, width_); ++column) {
        pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(column)] = colour;
      }
    }
  }

  void Text(const PlacedText& text) {
    const int glyph_px = pc::kGlyphSize * text.scale;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const int offset = static_cast<int>(i) * glyph_px;
      const int left = text.direction == pc::TextDirection::kVertical ? text.x : text.x + offset;
      const int top = text.direction == pc::TextDirection::kVertical ? text.y + offset : text.y;
      const pc::GlyphBits& glyph = pc::GlyphFor(static_cast<unsigned char>(text.text[i]));
      for (int row = 0; row < pc::kGlyphSize; ++row) {
        for (int column = 0; column < pc::kGlyphSize; ++column) {
          if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
          Block(left + column * text.scale, top + row * text.scale, text.scale, text.colour);
        }
      }
    }
  }

  // Only the pixels the plot drew: a mark cut at the edge of the plot's window stays cut.
  void Mark(const pc::Framebuffer& drawn, const pc::MarkHint& mark, Scale scale, int glyph_scale) {
    // The centre pixel's middle, scaled; the mark's pixels become blocks of the glyph scale.
    const int centre_x = static_cast<int>((mark.x + 0.5) * scale.x) - (glyph_scale - 1) / 2;
    const int centre_y = static_cast<int>((mark.y + 0.5) * scale.y) - (glyph_scale - 1) / 2;
    for (const MarkPixel& pixel : PixelsOf(mark)) {
      const int x = mark.x + pixel.dx;
      const int y = mark.y + pixel.dy;
      if (!drawn.Contains(x, y) || drawn.at(x, y) == 0) continue;
      Block(centre_x + pixel.dx * glyph_scale, centre_y + pixel.dy * glyph_scale, glyph_scale,
            mark.colour);
    }
  }

 private:
  // A plot's marks are of a shape and size or two, met in turn: their pixels are worked out
  // once for each.
  struct ShapePixels {
    pc::MarkShape shape;
    int reach_x;
    int reach_y;
    std::vector<MarkPixel> pixels;
  };
  const std::vector<MarkPixel>& PixelsOf(const pc::MarkHint& mark) {
    for (const ShapePixels& known : shapes_) {
      if (known.shape == mark.shape && known.reach_x == mark.reach_x &&
          known.reach_y == mark.reach_y) {
        return known.pixels;
      }
    }
    shapes_.push_back({mark.shape, mark.reach_x, mark.reach_y,
                       MarkPixels(mark.shape, mark.reach_x, mark.reach_y)});
    return shapes_.back().pixels;
  }

  std::vector<std::uint8_t>& pixels_;
  int width_;
  int height_;
  std::vector<ShapePixels> shapes_;
};

}  // namespace

std::vector<MarkPixel> MarkPixels(pc::MarkShape shape, int reach_x, int reach_y) {
  std::vector<MarkPixel> pixels;
  const int s = reach_y;
  switch (shape) {
    case pc::MarkShape::kPlus:
      for (int d = -s; d <= s; ++d) pixels.push_back({d, 0});
      for (int d = -s; d <= s; ++d) {
        if (d != 0) pixels.push_back({0, d});
      }
      break;
    case pc::MarkShape::kCross:
      for (int d = -s; d <= s; ++d) pixels.push_back({d, d});
      for (int d = -s; d <= s; ++d) {
        if (d != 0) pixels.push_back({d, -d});
      }
      break;
    case pc::MarkShape::kDiamond:
      for (int dx = -s; dx <= s; ++dx) {
        const int dy = s - std::abs(dx);
        pixels.push_back({dx, dy});
        if (dy != 0) pixels.push_back({dx, -dy});
      }
      break;
    case pc::MarkShape::kStar:
      // Two diagonals and a bar one pixel wider each side.
      for (int d = -s; d <= s; ++d) {
        pixels.push_back({d, d});
        if (d != 0) pixels.push_back({d, -d});
      }
      for (int d = -reach_x; d <= reach_x; ++d) {
        if (d != 0) pixels.push_back({d, 0});
      }
      break;
    case pc::MarkShape::kFork:
      // Two arms up from the centre, one leg down.
      pixels.push_back({0, 0});
      for (int d = 1; d <= s; ++d) {
        pixels.push_back({d, -d});
        pixels.push_back({-d, -d});
        pixels.push_back({0, d});
      }
      break;
  }
  return pixels;
}

void HintedPicture::Make(const pc::Framebuffer& framebuffer, int width, int height) {
  texts_.clear();
  crowded_ = false;
  glyph_scale_ = 1;
  if (width <= 0 || height <= 0 || framebuffer.width <= 0 || framebuffer.height <= 0) {
    scaled_.clear();
    view_ = scaled_;
    return;
  }
  const Scale scale{static_cast<double>(width) / framebuffer.width,
                    static_cast<double>(height) / framebuffer.height};
  glyph_scale_ = std::max(1, static_cast<int>(std::floor(std::min(scale.x, scale.y))));
  const bool whole_multiple = width % framebuffer.width == 0 && height % framebuffer.height == 0;
  if (whole_multiple || framebuffer.hints.empty()) {
    if (framebuffer.width == width && framebuffer.height == height) {
      view_ = framebuffer.pixels;
    } else {
      ScaleLitPixelsInto(framebuffer, width, height, scaled_);
      view_ = scaled_;
    }
    return;
  }

  const HintedInk ink(framebuffer);
  ScaleLitPixelsInto(framebuffer, width, height, scaled_, &ink);
  view_ = scaled_;
  LitPixels lines(scaled_, width, height);
  const Box picture{0, 0, width - 1, height - 1};
  const auto inside = [&picture](const Box& box) {
    return box.left >= picture.left && box.top >= picture.top && box.right <= picture.right &&
           box.bottom <= picture.bottom;
  };
  const int glyph_px = pc::kGlyphSize * glyph_scale_;
  const std::vector<std::pair<int, int>> moves_across =
      Moves(glyph_px, pc::TextDirection::kHorizontal);
  const std::vector<std::pair<int, int>> moves_down = Moves(glyph_px, pc::TextDirection::kVertical);

  for (const pc::TextHint& hint : framebuffer.hints.texts) {
    PlacedText text = AnchoredText(hint, scale, glyph_scale_);
    if (!text.text.empty()) texts_.push_back(std::move(text));
  }
  // The shortest texts first: numbers keep nearest their ticks, labels have room to move.
  std::vector<std::size_t> by_length(texts_.size());
  for (std::size_t i = 0; i < by_length.size(); ++i) by_length[i] = i;
  std::stable_sort(by_length.begin(), by_length.end(), [this](std::size_t a, std::size_t b) {
    return texts_[a].text.size() < texts_[b].text.size();
  });
  std::vector<Box> taken;
  for (const std::size_t index : by_length) {
    PlacedText& text = texts_[index];
    const auto& moves =
        text.direction == pc::TextDirection::kHorizontal ? moves_across : moves_down;
    const Box anchored = TextBox(text);
    const auto apart = [&](const Box& box) {
      return inside(box) && std::none_of(taken.begin(), taken.end(),
                                         [&box](const Box& other) { return box.Touches(other); });
    };
    const std::pair<int, int>* chosen = nullptr;
    const std::pair<int, int>* apart_only = nullptr;
    for (const auto& move : moves) {
      const Box box = anchored.Moved(move.first, move.second);
      if (!apart(box)) continue;
      if (apart_only == nullptr) apart_only = &move;
      if (!lines.AnyIn(box)) {
        chosen = &move;
        break;
      }
    }
    if (chosen == nullptr) chosen = apart_only;
    if (chosen == nullptr) {
      crowded_ = true;
    } else {
      text.x += chosen->first;
      text.y += chosen->second;
    }
    taken.push_back(TextBox(text));
  }

  // Drawn in the order the plot drew them: a later one over an earlier.
  Canvas canvas(scaled_, width, height);
  std::size_t next_text = 0;
  std::size_t next_mark = 0;
  const auto& hinted_texts = framebuffer.hints.texts;
  const auto& marks = framebuffer.hints.marks;
  std::size_t placed = 0;
  while (next_text < hinted_texts.size() || next_mark < marks.size()) {
    const bool text_first =
        next_mark == marks.size() ||
        (next_text < hinted_texts.size() && hinted_texts[next_text].order < marks[next_mark].order);
    if (text_first) {
      if (hinted_texts[next_text].text.find_first_not_of(' ') != std::string::npos) {
        canvas.Text(texts_[placed++]);
      }
      ++next_text;
    } else {
      canvas.Mark(framebuffer, marks[next_mark++], scale, glyph_scale_);
    }
  }
}

}  // namespace picture
