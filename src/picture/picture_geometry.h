#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/framebuffer.h"

namespace picture {

// The terminal as the picture sees it: its size in cells and, where the terminal reports
// them, the size of one cell in pixels and the largest image it shows (0 when unknown).
struct TerminalGeometry {
  int columns = 80;
  int rows = 25;
  int cell_width_px = 0;
  int cell_height_px = 0;
  int max_image_width_px = 0;
  int max_image_height_px = 0;
};

// Where a picture lands on the terminal, in 0-based cells.
struct PicturePlacement {
  int top_row = 0;
  int left_column = 0;
  int rows = 0;
  int columns = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The size of one terminal cell in pixels.
struct CellSize {
  int width_px = 0;
  int height_px = 0;
};

// The cell size assumed when the terminal does not report one: about what terminals use.
inline constexpr int kFallbackCellWidthPx = 10;
inline constexpr int kFallbackCellHeightPx = 20;

// What a terminal may report and be believed: a cell of 1 to kMaxCellPx pixels each way (a
// larger or smaller one is taken as no answer), and an image of at most kMaxPictureSidePx each
// way, whatever it says it shows. The encoders' memory then stays within a few tens of MB.
inline constexpr int kMaxCellPx = 256;
inline constexpr int kMaxPictureSidePx = 2560;

// Whether a reported cell size is one to believe.
constexpr bool SaneCell(int width_px, int height_px) {
  return width_px >= 1 && width_px <= kMaxCellPx && height_px >= 1 && height_px <= kMaxCellPx;
}

// The most cells a picture may take, where the terminal limits its images; 0 for no limit.
struct PictureLimit {
  int columns = 0;
  int rows = 0;
};

// The largest block of cells of the 4:3 shape of a PC monitor that fits the terminal without
// touching its last row, and within `limit`, centred in the rows above the last. Empty when
// nothing fits.
PicturePlacement PlacePicture(const TerminalGeometry& terminal, PictureLimit limit = {});

// Pixels of the framebuffer that scaling takes as background, so that it scales the
// framebuffer as if they were cleared, without a copy of it.
class LeftOutPixels {
 public:
  virtual ~LeftOutPixels() = default;
  // The columns of row `y` left out, in any order.
  virtual std::span<const std::uint32_t> Columns(int y) const = 0;
};

// The framebuffer's colour numbers (0 to 15) resampled to `width` x `height`, row by row.
// Each target pixel takes the highest colour number of the source rectangle it covers, so
// that a line one pixel thick (colour number 0 being the background) survives any reduction;
// enlarging repeats pixels.
std::vector<std::uint8_t> ScaleLitPixels(const pc::Framebuffer& framebuffer, int width, int height);
// The same into `out`, whose memory is used again, with the `left_out` pixels taken as
// background.
void ScaleLitPixelsInto(const pc::Framebuffer& framebuffer, int width, int height,
                        std::vector<std::uint8_t>& out, const LeftOutPixels* left_out = nullptr);

// The first source pixel and the one past the last that a target pixel covers, each way.
struct PixelSpan {
  int begin = 0;
  int end = 0;
};

// The framebuffer scaled as ScaleLitPixels scales it, one target row at a time, for encoders
// that write rows as they go. Target rows whose source rows are the same as the row above's
// (as enlarging gives) are equal to it.
class LitRowScaler {
 public:
  // `framebuffer` must not be empty and must outlive the scaler, as must `left_out`.
  LitRowScaler(const pc::Framebuffer& framebuffer, int width, int height,
               const LeftOutPixels* left_out = nullptr);
  bool RepeatsRowAbove(int y) const;
  // Writes target row `y`, `width` colour numbers, to `target`.
  void Row(int y, std::uint8_t* target);

 private:
  // Target pixels that each take the source pixel of their own, in a run.
  struct ColumnCopy {
    std::size_t target = 0;
    std::size_t source = 0;
    std::size_t count = 0;
  };

  void PlanCopies();
  // Row `source_y` without its pixels left out, good until the next call.
  const std::uint8_t* SourceRow(int source_y);
  // Raises down_ to row `source_y`, its pixels left out taking no part.
  void RaiseToRow(int source_y);
  void ReduceAcross(const std::uint8_t* source, std::uint8_t* target) const;

  const pc::Framebuffer& framebuffer_;
  std::size_t width_;
  std::vector<PixelSpan> columns_;
  std::vector<PixelSpan> rows_;
  bool one_per_column_;  // enlarging across: each target pixel has one source pixel
  std::vector<std::size_t> target_begin_;  // enlarging: the first target pixel of each source one
  std::vector<std::size_t> owner_;         // reducing: the target pixel each source pixel falls in
  // Reducing by a little: the runs copied, and the target pixels of more than one source pixel.
  std::vector<ColumnCopy> copies_;
  std::vector<std::size_t> merged_;
  std::vector<std::uint8_t> down_;  // the highest of each column over a row's source rows
  const LeftOutPixels* left_out_;
  std::vector<std::uint8_t> cleared_;  // a source row with its pixels left out cleared
  std::vector<std::uint8_t> kept_;     // down_ where a row raising it has pixels left out
};

// The framebuffer's colour numbers at a size, as ScaleLitPixels gives them; the framebuffer's
// own pixels, not a copy, when the size is already the same.
class ScaledPixels {
 public:
  ScaledPixels(const pc::Framebuffer& framebuffer, int width, int height);
  ScaledPixels(const ScaledPixels&) = delete;
  ScaledPixels& operator=(const ScaledPixels&) = delete;

  std::span<const std::uint8_t> pixels() const { return view_; }

 private:
  std::vector<std::uint8_t> scaled_;
  std::span<const std::uint8_t> view_;
};

}  // namespace picture
