#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host_settings.h"
#include "host/terminal/colours.h"
#include "pc/framebuffer.h"

namespace host {

// The terminal as the picture sees it: its size in cells and, where the terminal reports it,
// the size of one cell in pixels (0 when unknown).
struct TerminalGeometry {
  int columns = 80;
  int rows = 25;
  int cell_width_px = 0;
  int cell_height_px = 0;
};

// Where a picture lands on the terminal, in 0-based cells.
struct PicturePlacement {
  int top_row = 0;
  int left_column = 0;
  int rows = 0;
  int columns = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The cell size assumed when the terminal does not report one: about what terminals use.
inline constexpr int kFallbackCellWidthPx = 10;
inline constexpr int kFallbackCellHeightPx = 20;

// The most cells a picture may take, where the terminal limits its images; 0 for no limit.
struct PictureLimit {
  int columns = 0;
  int rows = 0;
};

// The largest block of cells of the 4:3 shape of a PC monitor that fits the terminal without
// touching its last row, and within `limit`, centred in the rows above the last. Empty when
// nothing fits.
PicturePlacement PlacePicture(const TerminalGeometry& terminal, PictureLimit limit = {});

// xterm shows no sixel image larger than this (its maxGraphicSize), and other terminals no
// less; a larger one would leave the screen blank.
inline constexpr int kMaxSixelImagePx = 1000;
// The cell size a sixel image is drawn for when the terminal does not report one: small, so
// that the image stays within its rows on any terminal's cells rather than scrolling it.
inline constexpr int kUnknownSixelCellWidthPx = 6;
inline constexpr int kUnknownSixelCellHeightPx = 12;

// The framebuffer's colour numbers resampled to `width` x `height`, row by row. Each target
// pixel takes the highest colour number of the source pixels it covers, so that a line one
// pixel thick (colour number 0 being the background) survives any reduction; enlarging
// repeats pixels.
std::vector<std::uint8_t> ScaleLitPixels(const pc::Framebuffer& framebuffer, int width, int height);

// Turns the graphics framebuffer into the bytes that show it in a terminal: sixel images and
// block-element symbols of our own, kitty and iTerm2 images through chafa (whose terminal
// database also tells which protocol the terminal speaks). The picture keeps the 4:3 shape of a PC
// monitor, fits the terminal and stays off its last row.
class PicturePainter {
 public:
  // `protocol` kAuto asks chafa's detection from the environment.
  // Which characters symbols may be drawn with: a terminal outside a UTF-8 locale gets ASCII.
  enum class Symbols { kUnicodeBlocks, kAscii };

  // `colours`: how the terminal shows the CGA colours, for the symbols' colours.
  explicit PicturePainter(GraphicsProtocol protocol, Symbols symbols = Symbols::kUnicodeBlocks,
                          ColourPlan colours = PlanColours({.colours = 1 << 24, .direct = true}));
  ~PicturePainter();
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;

  // Bytes that draw the framebuffer at its placement for this terminal, cursor moves included.
  // Empty when the framebuffer or the picture's place is empty.
  std::string Paint(const pc::Framebuffer& framebuffer, const TerminalGeometry& terminal);
  // Where the last Paint put the picture.
  const PicturePlacement& placement() const { return placement_; }
  // Bytes that take the last picture away where the terminal keeps images apart from its text
  // (kitty placements); the caller rewrites every cell afterwards, which covers sixels.
  std::string Erase();
  // The protocol in use: never kAuto, detection has picked one.
  GraphicsProtocol protocol() const { return protocol_; }

 private:
  std::string PaintSixels(const pc::Framebuffer& framebuffer, int cell_width_px,
                          int cell_height_px) const;
  std::string PaintSymbols(const pc::Framebuffer& framebuffer) const;
  std::string PaintImageThroughChafa(const pc::Framebuffer& framebuffer, int cell_width_px,
                                     int cell_height_px);

  GraphicsProtocol protocol_;
  Symbols symbols_;
  ColourPlan colours_;
  PicturePlacement placement_;
  struct PaintState;
  PaintState* state_ = nullptr;
};

}  // namespace host
