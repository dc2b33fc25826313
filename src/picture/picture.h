#pragma once

#include <memory>
#include <string>

#include "pc/framebuffer.h"
#include "picture/colours.h"
#include "picture/graphics_protocol.h"
#include "picture/hinted_picture.h"
#include "picture/picture_encoder.h"
#include "picture/picture_geometry.h"

namespace picture {

// Whether pictures keep their colours or are shown in black and white (NO_COLOR).
enum class PictureColouring { kColour, kMonochrome };

// Where a protocol's picture goes on this terminal, and the cell size its image is drawn for:
// the terminal's cell where it reported a sane one, and never an image larger than
// kMaxPictureSidePx each way (the symbols draw characters and are bounded by the cells).
// Where no image of the protocol fits (cells of an absurd shape), the symbols picture.
struct PicturePlan {
  PicturePlacement placement;
  CellSize cell;
  GraphicsProtocol drawn_in = GraphicsProtocol::kSymbols;
};
PicturePlan PlanPicture(const TerminalGeometry& terminal, GraphicsProtocol protocol);

// Turns the graphics framebuffer into the bytes that show it in a terminal, through the
// encoder of one protocol. The picture keeps the 4:3 shape of a PC monitor, fits the
// terminal and stays off its last row.
class PicturePainter {
 public:
  using Symbols = SymbolCharset;

  // `protocol` is the one chosen for the terminal; kAuto gives symbols.
  // `colours`: how the terminal shows the CGA colours, for the symbols' colours.
  explicit PicturePainter(GraphicsProtocol protocol, Symbols symbols = Symbols::kUnicodeBlocks,
                          ColourPlan colours = PlanColours({.colours = 1 << 24, .direct = true}),
                          PictureColouring colouring = PictureColouring::kColour);
  ~PicturePainter();
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;

  // Bytes that draw the framebuffer at its placement for this terminal, cursor moves included.
  // Empty when the framebuffer or the picture's place is empty.
  std::string Paint(const pc::Framebuffer& framebuffer, const TerminalGeometry& terminal);
  // Whether the last Paint was of this very picture (the painter keeps the one copy of it).
  bool LastPainted(const pc::Framebuffer& framebuffer) const;
  // Where the last Paint put the picture.
  const PicturePlacement& placement() const { return placement_; }
  // What the user should be told while the last picture is shown (empty for nothing): an
  // image too small for its texts to stand apart is shown as symbols instead, and why.
  const std::string& note() const { return note_; }
  // The glyph scale of the last picture's texts and marks (HintedPicture); 0 for symbols.
  int glyph_scale() const { return glyph_scale_; }
  // Bytes that take the last picture away where the terminal keeps images apart from its text
  // (kitty placements); the caller rewrites every cell afterwards, which covers sixels.
  std::string Erase() const;
  static const char* const kTooSmallNote;

  // The protocol in use: never kAuto.
  GraphicsProtocol protocol() const { return protocol_; }

 private:
  GraphicsProtocol protocol_;
  Symbols symbols_;
  ColourPlan colours_;
  PictureColouring colouring_;
  std::unique_ptr<PictureEncoder> encoder_;
  // Where the protocol's image cannot fit, or is too small for its texts.
  std::unique_ptr<PictureEncoder> symbols_encoder_;
  PictureEncoder* painted_by_ = nullptr;
  HintedPicture hinted_;
  PicturePlacement placement_;
  std::string note_;
  int glyph_scale_ = 0;
  // The last picture painted, what for, and its bytes: every print draws the same plot
  // again, and the same picture for the same terminal need not be encoded twice.
  pc::Framebuffer painted_;
  TerminalGeometry painted_for_;
  std::string painted_bytes_;
};

}  // namespace picture
