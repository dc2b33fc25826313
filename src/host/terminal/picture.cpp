#include "host/terminal/picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "host/terminal/annotated_symbols.h"
#include "host/terminal/cursor_move.h"
#include "host/terminal/sixel_image.h"
#include "host/terminal/symbol_cells.h"

namespace host {
namespace {

// A PC monitor's picture is 4 units wide for 3 high, whatever the mode's pixel count.
constexpr int kMonitorWidthUnits = 4;
constexpr int kMonitorHeightUnits = 3;

// A sixel paints six pixel rows at a time.
constexpr int kSixelBandPx = 6;

// Kitty graphics: delete every placement visible on the screen (the images go with them).
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d\x1b\\";

struct Span {
  int begin = 0;
  int end = 0;
};

// The source coordinates each target coordinate covers: at least one, so enlarging repeats.
std::vector<Span> SourceSpans(int source_size, int target_size) {
  std::vector<Span> spans(static_cast<std::size_t>(target_size));
  for (int t = 0; t < target_size; ++t) {
    const auto begin = static_cast<int>(static_cast<long long>(t) * source_size / target_size);
    auto end = static_cast<int>(static_cast<long long>(t + 1) * source_size / target_size);
    spans[static_cast<std::size_t>(t)] = {begin, std::max(end, begin + 1)};
  }
  return spans;
}

// One RGBA quadruple per colour number, opaque.
std::array<std::uint32_t, 16> RgbaPalette(const pc::Framebuffer& framebuffer) {
  std::array<std::uint32_t, 16> rgba{};
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint32_t rgb = framebuffer.palette[i];
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(rgb >> 16),
                                   static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb), 0xFF};
    std::memcpy(&rgba[i], bytes, sizeof bytes);
  }
  return rgba;
}

constexpr std::uint8_t kColourNumberMask = 0x0F;

// The picture as chafa takes it for an image protocol: one pixel per target pixel.
void FillImage(const std::vector<std::uint8_t>& colours, const pc::Framebuffer& framebuffer,
               std::vector<std::uint32_t>& image) {
  const auto palette = RgbaPalette(framebuffer);
  image.resize(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    image[i] = palette[colours[i] & kColourNumberMask];
  }
}

ChafaTermInfo* DetectTerminal(gchar** environment) {
  return chafa_term_db_detect(chafa_term_db_get_default(), environment);
}

// A terminal that chafa's database knows to speak `protocol`, for when the user forces one
// the environment does not reveal (plain xterm and tmux are detected without images).
const char* ReferenceTerminal(GraphicsProtocol protocol) {
  switch (protocol) {
    case GraphicsProtocol::kSixel:
      return "TERM=mlterm";
    case GraphicsProtocol::kKitty:
      return "TERM=xterm-kitty";
    case GraphicsProtocol::kIterm:
      return "TERM_PROGRAM=iTerm.app";
    case GraphicsProtocol::kAuto:
    case GraphicsProtocol::kSymbols:
      break;
  }
  return nullptr;
}

GraphicsProtocol DetectedProtocol(const ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    return GraphicsProtocol::kKitty;
  }
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    return GraphicsProtocol::kIterm;
  }
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    return GraphicsProtocol::kSixel;
  }
  return GraphicsProtocol::kSymbols;
}

// The image protocols chafa writes for us.
ChafaPixelMode PixelMode(GraphicsProtocol protocol) {
  return protocol == GraphicsProtocol::kKitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_ITERM2;
}

// Kitty and iTerm2 images carry RGB, exact, and arrive at their size in a handful of flat
// colours: no dithering and no contrast boost.
ChafaCanvas* NewImageCanvas(const PicturePlacement& placement, int cell_width_px,
                            int cell_height_px, GraphicsProtocol protocol) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, placement.columns, placement.rows);
  chafa_canvas_config_set_cell_geometry(config, cell_width_px, cell_height_px);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(protocol));
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  return canvas;
}

}  // namespace

PicturePlacement PlacePicture(const TerminalGeometry& terminal, PictureLimit limit) {
  const bool cell_known = terminal.cell_width_px > 0 && terminal.cell_height_px > 0;
  const long long cell_width = cell_known ? terminal.cell_width_px : kFallbackCellWidthPx;
  const long long cell_height = cell_known ? terminal.cell_height_px : kFallbackCellHeightPx;
  // An image that reaches the last row makes the terminal scroll when the cursor moves on
  // below it, and the whole screen would move up a line.
  const long long usable_rows = terminal.rows - 1;
  if (usable_rows <= 0 || terminal.columns <= 0) return {};
  long long row_limit = usable_rows;
  long long column_limit = terminal.columns;
  if (limit.rows > 0) row_limit = std::min<long long>(row_limit, limit.rows);
  if (limit.columns > 0) column_limit = std::min<long long>(column_limit, limit.columns);

  // Rows first: the tallest picture whose 4:3 width fits; rounding to whole cells keeps the
  // shape within half a cell.
  long long rows = row_limit;
  long long columns =
      (2 * rows * cell_height * kMonitorWidthUnits + cell_width * kMonitorHeightUnits) /
      (2 * cell_width * kMonitorHeightUnits);
  if (columns > column_limit) {
    columns = column_limit;
    rows = (2 * columns * cell_width * kMonitorHeightUnits + cell_height * kMonitorWidthUnits) /
           (2 * cell_height * kMonitorWidthUnits);
    rows = std::min(rows, row_limit);
  }
  if (rows <= 0 || columns <= 0) return {};
  PicturePlacement placement;
  placement.rows = static_cast<int>(rows);
  placement.columns = static_cast<int>(columns);
  placement.top_row = static_cast<int>((usable_rows - rows) / 2);
  placement.left_column = static_cast<int>((terminal.columns - columns) / 2);
  return placement;
}

std::vector<std::uint8_t> ScaleLitPixels(const pc::Framebuffer& framebuffer, int width,
                                         int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t target_width = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> out(target_width * static_cast<std::size_t>(height), 0);
  if (framebuffer.width <= 0 || framebuffer.height <= 0) return out;
  if (framebuffer.width == width && framebuffer.height == height) return framebuffer.pixels;

  const std::vector<Span> columns = SourceSpans(framebuffer.width, width);
  const std::vector<Span> rows = SourceSpans(framebuffer.height, height);
  // Across first, then down: each source row once reduced to the target width.
  std::vector<std::uint8_t> across(target_width * static_cast<std::size_t>(framebuffer.height));
  for (int y = 0; y < framebuffer.height; ++y) {
    const std::uint8_t* source =
        framebuffer.pixels.data() + static_cast<std::size_t>(y) * framebuffer.width;
    std::uint8_t* target = across.data() + static_cast<std::size_t>(y) * target_width;
    for (std::size_t x = 0; x < target_width; ++x) {
      target[x] = *std::max_element(source + columns[x].begin, source + columns[x].end);
    }
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * target_width;
    const Span span = rows[static_cast<std::size_t>(y)];
    for (int source_y = span.begin; source_y < span.end; ++source_y) {
      const std::uint8_t* source =
          across.data() + static_cast<std::size_t>(source_y) * target_width;
      for (std::size_t x = 0; x < target_width; ++x) target[x] = std::max(target[x], source[x]);
    }
  }
  return out;
}

// What the painter keeps between paints: chafa's terminal description and canvas, and the
// last paint.
struct PicturePainter::PaintState {
  ChafaTermInfo* term_info = nullptr;
  // The canvas of the last Paint, kept while the terminal's geometry stays the same.
  ChafaCanvas* canvas = nullptr;
  PicturePlacement canvas_placement;
  int canvas_cell_width_px = 0;
  int canvas_cell_height_px = 0;
  std::vector<std::uint32_t> image;
  // The last picture painted and its bytes: every print draws the same plot again, and the
  // same picture for the same terminal need not be encoded twice.
  pc::Framebuffer painted;
  TerminalGeometry painted_for;
  std::string painted_bytes;
  // The symbols' working copy of the screen.
  AnnotatedSymbols annotated_symbols;

  bool AlreadyPainted(const pc::Framebuffer& framebuffer, const TerminalGeometry& terminal) const {
    return !painted_bytes.empty() && terminal.columns == painted_for.columns &&
           terminal.rows == painted_for.rows &&
           terminal.cell_width_px == painted_for.cell_width_px &&
           terminal.cell_height_px == painted_for.cell_height_px &&
           framebuffer.width == painted.width && framebuffer.height == painted.height &&
           framebuffer.palette == painted.palette && framebuffer.pixels == painted.pixels &&
           framebuffer.hints == painted.hints;
  }

  ~PaintState() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (term_info != nullptr) chafa_term_info_unref(term_info);
  }
};

PicturePainter::PicturePainter(GraphicsProtocol protocol, Symbols symbols, ColourPlan colours)
    : protocol_(protocol), symbols_(symbols), colours_(colours), state_(new PaintState) {
  // A picture of at most 720 x 480 pixels in a few colours is drawn sooner by one thread than
  // by a pool sized by the processor count, whose start-up and hand-offs cost more CPU time
  // than the work itself.
  chafa_set_n_threads(1);
  gchar** environment = g_get_environ();
  state_->term_info = DetectTerminal(environment);
  g_strfreev(environment);
  if (protocol_ == GraphicsProtocol::kAuto) {
    protocol_ = DetectedProtocol(state_->term_info);
  } else if (const char* reference = ReferenceTerminal(protocol_)) {
    // The detected terminal keeps its own sequences; the reference only adds the image ones.
    gchar* reference_environment[] = {const_cast<gchar*>(reference), nullptr};
    ChafaTermInfo* reference_info = DetectTerminal(reference_environment);
    chafa_term_info_supplement(state_->term_info, reference_info);
    chafa_term_info_unref(reference_info);
  }
}

PicturePainter::~PicturePainter() { delete state_; }

std::string PicturePainter::Paint(const pc::Framebuffer& framebuffer,
                                  const TerminalGeometry& terminal) {
  const bool cell_known = terminal.cell_width_px > 0 && terminal.cell_height_px > 0;
  int cell_width_px = cell_known ? terminal.cell_width_px : kFallbackCellWidthPx;
  int cell_height_px = cell_known ? terminal.cell_height_px : kFallbackCellHeightPx;
  PictureLimit limit;
  if (protocol_ == GraphicsProtocol::kSixel) {
    if (!cell_known) {
      cell_width_px = kUnknownSixelCellWidthPx;
      cell_height_px = kUnknownSixelCellHeightPx;
    }
    limit = {kMaxSixelImagePx / cell_width_px, kMaxSixelImagePx / cell_height_px};
  }
  placement_ = PlacePicture(terminal, limit);
  if (placement_.rows == 0 || framebuffer.width <= 0 || framebuffer.height <= 0) return {};

  PaintState& state = *state_;
  if (state.AlreadyPainted(framebuffer, terminal)) return state.painted_bytes;
  std::string out;
  switch (protocol_) {
    case GraphicsProtocol::kSixel:
      out = PaintSixels(framebuffer, cell_width_px, cell_height_px);
      break;
    case GraphicsProtocol::kSymbols:
      out = PaintSymbols(framebuffer);
      break;
    case GraphicsProtocol::kKitty:
    case GraphicsProtocol::kIterm:
    case GraphicsProtocol::kAuto:
      out = PaintImageThroughChafa(framebuffer, cell_width_px, cell_height_px);
      break;
  }
  state.painted = framebuffer;
  state.painted_for = terminal;
  state.painted_bytes = out;
  return out;
}

std::string PicturePainter::PaintSixels(const pc::Framebuffer& framebuffer, int cell_width_px,
                                        int cell_height_px) const {
  const int width = placement_.columns * cell_width_px;
  int height = placement_.rows * cell_height_px;
  // A sixel image ends on a whole band of six pixel rows: one taller than its cells would
  // reach into the row below.
  if (height >= kSixelBandPx) height -= height % kSixelBandPx;
  std::string out = CursorTo(placement_.top_row, placement_.left_column);
  if (framebuffer.width == width && framebuffer.height == height) {
    out += EncodeSixelImage(framebuffer.pixels, width, height, framebuffer.palette);
  } else {
    out += EncodeSixelImage(ScaleLitPixels(framebuffer, width, height), width, height,
                            framebuffer.palette);
  }
  return out;
}

std::string PicturePainter::PaintSymbols(const pc::Framebuffer& framebuffer) const {
  // The plot's texts and marks as characters, from the hints beside the pixels.
  const std::vector<SymbolCell> cells =
      state_->annotated_symbols.Cells(framebuffer, placement_.columns, placement_.rows);
  SymbolTextStyle style;
  style.top_row = placement_.top_row;
  style.left_column = placement_.left_column;
  style.ascii = symbols_ == Symbols::kAscii;
  style.colours = colours_;
  return SymbolText(cells, placement_.columns, framebuffer.palette, style);
}

std::string PicturePainter::PaintImageThroughChafa(const pc::Framebuffer& framebuffer,
                                                   int cell_width_px, int cell_height_px) {
  PaintState& state = *state_;
  if (state.canvas == nullptr || !(state.canvas_placement == placement_) ||
      state.canvas_cell_width_px != cell_width_px ||
      state.canvas_cell_height_px != cell_height_px) {
    if (state.canvas != nullptr) chafa_canvas_unref(state.canvas);
    state.canvas = NewImageCanvas(placement_, cell_width_px, cell_height_px, protocol_);
    state.canvas_placement = placement_;
    state.canvas_cell_width_px = cell_width_px;
    state.canvas_cell_height_px = cell_height_px;
  }
  const int image_width = placement_.columns * cell_width_px;
  const int image_height = placement_.rows * cell_height_px;
  FillImage(ScaleLitPixels(framebuffer, image_width, image_height), framebuffer, state.image);
  // Every pixel is opaque, so the premultiplied form is the same picture and spares chafa a
  // conversion.
  chafa_canvas_draw_all_pixels(state.canvas, CHAFA_PIXEL_RGBA8_PREMULTIPLIED,
                               reinterpret_cast<const guint8*>(state.image.data()), image_width,
                               image_height, image_width * 4);
  GString* printed = chafa_canvas_print(state.canvas, state.term_info);
  std::string out = CursorTo(placement_.top_row, placement_.left_column);
  out.append(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return out;
}

std::string PicturePainter::Erase() {
  // Kitty keeps images on a layer of their own, which rewriting the cells leaves alone. Sixel
  // and iTerm2 images are painted into the cells themselves; most terminals do not clear them
  // for an erase sequence, only when each cell is written again, which the caller does.
  if (protocol_ == GraphicsProtocol::kKitty) return std::string(kKittyDeleteAll);
  return {};
}

}  // namespace host
