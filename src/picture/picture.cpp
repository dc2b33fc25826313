/*
 * Decides where and in which protocol a framebuffer is shown, and makes the bytes for it.
 * PlanPicture settles cell size, placement and protocol from the terminal's geometry. Paint
 * follows that plan, chooses between the protocol's encoder and the symbols encoder, and remembers
 * the choice in painted_by_, to which Erase later turns. The placement, note and glyph scale a
 * caller reads afterwards are left behind by Paint.
 */
#include "picture/picture.h"

#include <algorithm>

#include "picture/picture_protocols.h"

namespace picture {
namespace {

// Covers the fields that planning reads: a new one that affects the plan has to be compared here
// too, or bytes made for another geometry would pass as fitting.
bool SameGeometry(const TerminalGeometry& a, const TerminalGeometry& b) {
  return a.columns == b.columns && a.rows == b.rows && a.cell_width_px == b.cell_width_px &&
         a.cell_height_px == b.cell_height_px && a.max_image_width_px == b.max_image_width_px &&
         a.max_image_height_px == b.max_image_height_px;
}

bool SamePicture(const pc::Framebuffer& a, const pc::Framebuffer& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette &&
         a.pixels == b.pixels && a.hints == b.hints;
}

// Black and white: the background (colour number 0) black, every other colour white.
PicturePalette MonochromePalette() {
  PicturePalette palette;
  palette.fill(0xFFFFFF);
  palette[0] = 0x000000;
  return palette;
}

}  // namespace

// Within 79 columns, so that it fits the last row of an 80 x 25 terminal whole.
const char* const PicturePainter::kTooSmallNote =
    "Too small to read in pixels: shown in characters (a larger window shows pixels)";

PicturePlan PlanPicture(const TerminalGeometry& terminal, GraphicsProtocol protocol) {
  const PictureProtocol& row = ProtocolRow(protocol);
  const bool cell_known = SaneCell(terminal.cell_width_px, terminal.cell_height_px);
  const CellSize cell =
      cell_known ? CellSize{terminal.cell_width_px, terminal.cell_height_px} : row.unknown_cell;
  const bool draws_pixels = row.protocol != GraphicsProtocol::kSymbols;
  // The terminal's own limit goes before the protocol's default. For pixels, a missing limit or
  // one over 2560 becomes 2560, so a reported 4000 gives 2560; for symbols a 0 stays 0 and sets no
  // limit below.
  const auto side_limit = [&](int reported) {
    int side = reported > 0 ? reported : row.default_max_image_px;
    if (draws_pixels && (side <= 0 || side > kMaxPictureSidePx)) side = kMaxPictureSidePx;
    return side;
  };
  const int max_width_px = side_limit(terminal.max_image_width_px);
  const int max_height_px = side_limit(terminal.max_image_height_px);
  PictureLimit limit;
  // Rounded down to whole cells: 1000 pixels across cells 16 wide give 62 columns. At least 1,
  // because PlacePicture reads 0 as no limit.
  if (max_width_px > 0) limit.columns = std::max(1, max_width_px / cell.width_px);
  if (max_height_px > 0) limit.rows = std::max(1, max_height_px / cell.height_px);
  // A cell not believed is placed as unknown.
  TerminalGeometry believed = terminal;
  if (!cell_known) believed.cell_width_px = believed.cell_height_px = 0;
  const PicturePlacement placement = PlacePicture(believed, limit);
  if (draws_pixels && placement.rows == 0) {
    // Symbols for cells of the usual shape: those of a shape no picture fits are no answer.
    TerminalGeometry usual_cells = terminal;
    // For example, cells of 1 x 256 pixels on 80 columns give (480 + 1024) / 2048 = 0 rows; with
    // the size cleared, PlacePicture uses its fallback cell. The call below ends there as long as
    // the symbols row has draws_pixels false.
    usual_cells.cell_width_px = usual_cells.cell_height_px = 0;
    return PlanPicture(usual_cells, GraphicsProtocol::kSymbols);
  }
  return {placement, cell, row.protocol};
}

// Protocol and encoder come from the same table row, so that Paint can compare protocol_ with the
// plan's drawn_in. painted_by_ is declared after encoder_ and so can point to it at once, which
// lets Erase be called before the first Paint.
PicturePainter::PicturePainter(GraphicsProtocol protocol, Symbols symbols, ColourPlan colours,
                               PictureColouring colouring)
    : protocol_(ProtocolRow(protocol).protocol),
      symbols_(symbols),
      colours_(colours),
      colouring_(colouring),
      encoder_(ProtocolRow(protocol).make_encoder()),
      symbols_encoder_(MakeSymbolsEncoder()),
      painted_by_(encoder_.get()) {}

PicturePainter::~PicturePainter() = default;

std::string PicturePainter::Paint(const pc::Framebuffer& framebuffer,
                                  const TerminalGeometry& terminal) {
  const PicturePlan plan = PlanPicture(terminal, protocol_);
  // Set ahead of every return, so that placement() answers for this call even when nothing is
  // drawn.
  placement_ = plan.placement;
  const CellSize cell = plan.cell;
  if (placement_.rows == 0 || framebuffer.width <= 0 || framebuffer.height <= 0) return {};

  if (!painted_bytes_.empty() && SameGeometry(terminal, painted_for_) &&
      SamePicture(framebuffer, painted_)) {
    return painted_bytes_;
  }
  const PicturePalette palette =
      colouring_ == PictureColouring::kMonochrome ? MonochromePalette() : framebuffer.palette;
  // The frame refers to the framebuffer, the local palette and colours_ without copying them, so
  // it is good only during this call.
  PictureFrame frame{framebuffer, palette, placement_, cell, symbols_, colours_};
  note_.clear();
  glyph_scale_ = 0;
  PictureEncoder* encoder = encoder_.get();
  // A plan that fell back goes to symbols. Otherwise an encoder with an image size gets hinted
  // pixels, and one that reports 0 x 0 works from the framebuffer with no pixels set.
  if (plan.drawn_in != protocol_) {
    encoder = symbols_encoder_.get();
  } else if (const ImageSize image = encoder_->Image(placement_, cell);
             image.width_px > 0 && image.height_px > 0) {
    hinted_.Make(framebuffer, image.width_px, image.height_px);
    if (hinted_.crowded()) {
      // Symbols take over the same block of cells: placement and cell stay as planned for the
      // image.
      encoder = symbols_encoder_.get();
      note_ = kTooSmallNote;
    } else {
      // A view, not a copy: hinted_ must stay untouched until Encode is done.
      frame.pixels = hinted_.pixels();
      glyph_scale_ = hinted_.glyph_scale();
    }
  }
  painted_by_ = encoder;
  painted_bytes_ = encoder->Encode(frame);
  // Assigned into the copy of the last picture, whose memory is reused for a picture of the
  // same size.
  painted_.width = framebuffer.width;
  painted_.height = framebuffer.height;
  painted_.palette = framebuffer.palette;
  painted_.pixels = framebuffer.pixels;
  painted_for_ = terminal;
  return painted_bytes_;
}

// Asks about the picture alone, not about the terminal it was painted for.
bool PicturePainter::LastPainted(const pc::Framebuffer& framebuffer) const {
  return !painted_bytes_.empty() && SamePicture(framebuffer, painted_);
}

std::string PicturePainter::Erase() const { return painted_by_->Erase(); }

}  // namespace picture
