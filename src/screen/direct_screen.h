#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/text_video.h"
#include "screen/text_screen.h"

namespace screen {

// Frame characters in the order top-left, bottom-left, top-right, bottom-right, horizontal,
// vertical.
struct FrameSet {
  std::uint8_t top_left;
  std::uint8_t bottom_left;
  std::uint8_t top_right;
  std::uint8_t bottom_right;
  std::uint8_t horizontal;
  std::uint8_t vertical;
  friend bool operator==(const FrameSet&, const FrameSet&) = default;
};

// Single vertical with double horizontal lines (code page 437).
constexpr FrameSet kInitialFrame{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3};

// A saved rectangle of the text screen, two bytes a cell, row by row; taken from the heap.
struct SavedRegion {
  std::vector<pc::Cell> cells;
  std::size_t heap_bytes = 0;
};
// An empty optional plays the nil pointer.
using RegionBuffer = std::optional<SavedRegion>;

// Direct writes into the text buffer, saved regions, frames, the monochrome colour mapping and
// the cursor shape operations. Coordinates are absolute and 1-based.
class DirectScreen {
 public:
  explicit DirectScreen(TextScreen& screen) : screen_(screen) {}

  void WriteAt(std::string_view text, int row, int column, std::uint8_t attribute);
  bool SaveRegion(int x1, int y1, int x2, int y2, bool allocate, RegionBuffer& buffer);
  void RestoreRegion(int x1, int y1, int x2, int y2, bool release, RegionBuffer& buffer);
  void SetFrameChars(const FrameSet& frame) { frame_ = frame; }
  const FrameSet& frame_chars() const { return frame_; }
  void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t frame_attribute,
               std::uint8_t title_attribute, std::string_view title);
  std::uint8_t MapColour(std::uint8_t attribute) const;
  // position: high byte row, low byte column, 1-based; shape: high start, low end scan line.
  void GetCursor(std::uint16_t& position, std::uint16_t& shape) const;
  void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line);
  void HideCursor() { SetCursorShape(0x20, 0); }
  void RestoreCursor(std::uint16_t position, std::uint16_t shape);

  bool colour_mapping = true;

 private:
  TextScreen& screen_;
  FrameSet frame_ = kInitialFrame;
};

}  // namespace screen
