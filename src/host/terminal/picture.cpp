#include "host/terminal/picture.h"

#include "host/terminal/sixel_image.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace host {
namespace {

// A PC monitor's picture is 4 units wide for 3 high, whatever the mode's pixel count.
constexpr int kMonitorWidthUnits = 4;
constexpr int kMonitorHeightUnits = 3;

// chafa matches symbols against cells of 8 x 8 pixels.
constexpr int kSymbolCellPx = 8;
// In symbols mode each cell shows 2 x 2 picture pixels: the half and quadrant blocks draw every
// one of those patterns exactly in two colours, and every font has them.
constexpr int kSymbolSubpixels = 2;
constexpr int kSubpixelPx = kSymbolCellPx / kSymbolSubpixels;

// A sixel paints six pixel rows at a time.
constexpr int kSixelBandPx = 6;

// Kitty graphics: delete every placement visible on the screen (the images go with them).
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d\x1b\\";
// SGR 0: the colours of the symbols must not leak into what is written next.
constexpr std::string_view kResetAttributes = "\x1b[0m";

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

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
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

// The picture as chafa takes it for symbols: each picture pixel a square of kSubpixelPx, so
// chafa's own resampling to its 8 x 8 cells changes nothing and every cell is one exact
// 2 x 2 pattern.
void FillSymbolImage(const std::vector<std::uint8_t>& colours, int width, int height,
                     const pc::Framebuffer& framebuffer, std::vector<std::uint32_t>& image) {
  const auto palette = RgbaPalette(framebuffer);
  const std::size_t image_width = static_cast<std::size_t>(width) * kSubpixelPx;
  image.resize(image_width * static_cast<std::size_t>(height) * kSubpixelPx);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = image.data() + static_cast<std::size_t>(y) * kSubpixelPx * image_width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel =
          palette[colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)] &
                  kColourNumberMask];
      std::fill_n(row + static_cast<std::size_t>(x) * kSubpixelPx, kSubpixelPx, pixel);
    }
    for (int copy = 1; copy < kSubpixelPx; ++copy) {
      std::copy_n(row, image_width, row + static_cast<std::size_t>(copy) * image_width);
    }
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

ChafaPixelMode PixelMode(GraphicsProtocol protocol) {
  switch (protocol) {
    case GraphicsProtocol::kSixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case GraphicsProtocol::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case GraphicsProtocol::kIterm:
      return CHAFA_PIXEL_MODE_ITERM2;
    case GraphicsProtocol::kAuto:
    case GraphicsProtocol::kSymbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Kitty and iTerm2 images carry RGB, exact. A sixel image defines its own colour registers:
// chafa's fixed 16-colour palette holds black and white exactly, which nearly every plot is
// drawn in, and comes within a shade of the other PC colours; it costs far less per picture
// (about 40% of a first paint) than the 240-colour palette or an adaptive one, whose pixel
// sort dominates. Symbols take the richest colours the terminal has.
ChafaCanvasMode CanvasMode(GraphicsProtocol protocol, const ChafaTermInfo* info) {
  if (protocol == GraphicsProtocol::kSixel) return CHAFA_CANVAS_MODE_INDEXED_16;
  if (protocol != GraphicsProtocol::kSymbols ||
      chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  }
  // 240, not 256: the first 16 colours of a terminal's palette are each terminal's own choice.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
    return CHAFA_CANVAS_MODE_INDEXED_240;
  }
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) {
    return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}

ChafaCanvas* NewCanvas(const PicturePlacement& placement, int cell_width_px, int cell_height_px,
                       bool ascii_symbols, GraphicsProtocol protocol,
                       const ChafaTermInfo* term_info) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, placement.columns, placement.rows);
  chafa_canvas_config_set_cell_geometry(config, cell_width_px, cell_height_px);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(protocol));
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(protocol, term_info));
  // The picture has a handful of flat colours and arrives at the exact target size: no
  // dithering, no contrast boost, and little search for the best symbol.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_work_factor(config, 0.1F);
  // Repeating cells needs REP, which not every terminal has.
  chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
  if (protocol == GraphicsProtocol::kSymbols) {
    ChafaSymbolMap* map = chafa_symbol_map_new();
    if (ascii_symbols) {
      // A few ASCII characters whose ink sits where a cell's halves and corners are, so a
      // thin line stays a line: the rest of ASCII would draw it with letters.
      for (const char c : std::string_view(" #\"_|-',.`")) {
        chafa_symbol_map_add_by_range(map, static_cast<gunichar>(c), static_cast<gunichar>(c));
      }
    } else {
      // Block elements show every 2 x 2 pattern of a cell exactly.
      chafa_symbol_map_add_by_tags(
          map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
    }
    chafa_canvas_config_set_symbol_map(config, map);
    chafa_symbol_map_unref(map);
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  return canvas;
}

}  // namespace

PicturePlacement PlacePicture(const TerminalGeometry& terminal) {
  const bool cell_known = terminal.cell_width_px > 0 && terminal.cell_height_px > 0;
  const long long cell_width = cell_known ? terminal.cell_width_px : kFallbackCellWidthPx;
  const long long cell_height = cell_known ? terminal.cell_height_px : kFallbackCellHeightPx;
  // An image that reaches the last row makes the terminal scroll when the cursor moves on
  // below it, and the whole screen would move up a line.
  const long long usable_rows = terminal.rows - 1;
  if (usable_rows <= 0 || terminal.columns <= 0) return {};

  // Rows first: the tallest picture whose 4:3 width fits; rounding to whole cells keeps the
  // shape within half a cell.
  long long rows = usable_rows;
  long long columns =
      (2 * rows * cell_height * kMonitorWidthUnits + cell_width * kMonitorHeightUnits) /
      (2 * cell_width * kMonitorHeightUnits);
  if (columns > terminal.columns) {
    columns = terminal.columns;
    rows = (2 * columns * cell_width * kMonitorHeightUnits + cell_height * kMonitorWidthUnits) /
           (2 * cell_height * kMonitorWidthUnits);
    rows = std::min(rows, usable_rows);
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

struct PicturePainter::ChafaState {
  ChafaTermInfo* term_info = nullptr;
  // The canvas of the last Paint, kept while the terminal's geometry stays the same.
  ChafaCanvas* canvas = nullptr;
  PicturePlacement canvas_placement;
  int canvas_cell_width_px = 0;
  int canvas_cell_height_px = 0;
  std::vector<std::uint32_t> image;
  // The last picture painted and its bytes: every print draws the same plot again, and the
  // same picture for the same terminal needs no second run through chafa.
  pc::Framebuffer painted;
  TerminalGeometry painted_for;
  std::string painted_bytes;

  bool AlreadyPainted(const pc::Framebuffer& framebuffer, const TerminalGeometry& terminal) const {
    return !painted_bytes.empty() && terminal.columns == painted_for.columns &&
           terminal.rows == painted_for.rows &&
           terminal.cell_width_px == painted_for.cell_width_px &&
           terminal.cell_height_px == painted_for.cell_height_px &&
           framebuffer.width == painted.width && framebuffer.height == painted.height &&
           framebuffer.palette == painted.palette && framebuffer.pixels == painted.pixels;
  }

  ~ChafaState() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (term_info != nullptr) chafa_term_info_unref(term_info);
  }
};

PicturePainter::PicturePainter(GraphicsProtocol protocol, Symbols symbols)
    : protocol_(protocol), symbols_(symbols), chafa_(new ChafaState) {
  // A picture of at most 720 x 480 pixels in a few colours is drawn sooner by one thread than
  // by a pool sized by the processor count, whose start-up and hand-offs cost more CPU time
  // than the work itself.
  chafa_set_n_threads(1);
  gchar** environment = g_get_environ();
  chafa_->term_info = DetectTerminal(environment);
  g_strfreev(environment);
  if (protocol_ == GraphicsProtocol::kAuto) {
    protocol_ = DetectedProtocol(chafa_->term_info);
  } else if (const char* reference = ReferenceTerminal(protocol_)) {
    // The detected terminal keeps its own sequences; the reference only adds the image ones.
    gchar* reference_environment[] = {const_cast<gchar*>(reference), nullptr};
    ChafaTermInfo* reference_info = DetectTerminal(reference_environment);
    chafa_term_info_supplement(chafa_->term_info, reference_info);
    chafa_term_info_unref(reference_info);
  }
}

PicturePainter::~PicturePainter() { delete chafa_; }

std::string PicturePainter::Paint(const pc::Framebuffer& framebuffer,
                                  const TerminalGeometry& terminal) {
  placement_ = PlacePicture(terminal);
  if (placement_.rows == 0 || framebuffer.width <= 0 || framebuffer.height <= 0) return {};
  const bool cell_known = terminal.cell_width_px > 0 && terminal.cell_height_px > 0;
  const int cell_width_px = cell_known ? terminal.cell_width_px : kFallbackCellWidthPx;
  const int cell_height_px = cell_known ? terminal.cell_height_px : kFallbackCellHeightPx;

  ChafaState& state = *chafa_;
  if (state.AlreadyPainted(framebuffer, terminal)) return state.painted_bytes;
  std::string out = protocol_ == GraphicsProtocol::kSixel
                        ? PaintSixels(framebuffer, cell_width_px, cell_height_px)
                        : PaintThroughChafa(framebuffer, cell_width_px, cell_height_px);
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

std::string PicturePainter::PaintThroughChafa(const pc::Framebuffer& framebuffer,
                                              int cell_width_px, int cell_height_px) {
  ChafaState& state = *chafa_;
  const bool symbols = protocol_ == GraphicsProtocol::kSymbols;

  if (state.canvas == nullptr || !(state.canvas_placement == placement_) ||
      state.canvas_cell_width_px != cell_width_px ||
      state.canvas_cell_height_px != cell_height_px) {
    if (state.canvas != nullptr) chafa_canvas_unref(state.canvas);
    state.canvas = NewCanvas(placement_, cell_width_px, cell_height_px, symbols_ == Symbols::kAscii,
                             protocol_, state.term_info);
    state.canvas_placement = placement_;
    state.canvas_cell_width_px = cell_width_px;
    state.canvas_cell_height_px = cell_height_px;
  }

  int image_width = 0;
  int image_height = 0;
  if (symbols) {
    const int width = placement_.columns * kSymbolSubpixels;
    const int height = placement_.rows * kSymbolSubpixels;
    FillSymbolImage(ScaleLitPixels(framebuffer, width, height), width, height, framebuffer,
                    state.image);
    image_width = width * kSubpixelPx;
    image_height = height * kSubpixelPx;
  } else {
    image_width = placement_.columns * cell_width_px;
    image_height = placement_.rows * cell_height_px;
    FillImage(ScaleLitPixels(framebuffer, image_width, image_height), framebuffer, state.image);
  }
  // Every pixel is opaque, so the premultiplied form is the same picture and spares chafa a
  // conversion.
  chafa_canvas_draw_all_pixels(state.canvas, CHAFA_PIXEL_RGBA8_PREMULTIPLIED,
                               reinterpret_cast<const guint8*>(state.image.data()), image_width,
                               image_height, image_width * 4);
  GString* printed = chafa_canvas_print(state.canvas, state.term_info);
  const std::string_view text(printed->str, printed->len);

  std::string out;
  if (symbols) {
    // One cursor move per row: a bare line feed is not a new line once the terminal's output
    // translation is off, as it is under a full-screen program.
    out.reserve(text.size() + static_cast<std::size_t>(placement_.rows) * 12);
    std::size_t start = 0;
    for (int row = 0; row < placement_.rows && start <= text.size(); ++row) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      out += CursorTo(placement_.top_row + row, placement_.left_column);
      out += text.substr(start, end - start);
      start = end + 1;
    }
    out += kResetAttributes;
  } else {
    out = CursorTo(placement_.top_row, placement_.left_column);
    out += text;
  }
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
