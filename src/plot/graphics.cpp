#include "plot/graphics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "pc/bitmap_font.h"
#include "plot/display_modes.h"
#include "plot/graph_error_text.h"

namespace plot {
namespace {

// A rectangle of screen pixels, inclusive, that drawing may touch.
struct ClipBox {
  int left;
  int top;
  int right;
  int bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

bool DriverFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string DriverPath(std::string_view directory, std::string_view file_name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += file_name;
  return path;
}

// DOS file names know no case; a driver file may have been copied in lower case.
std::string Lowered(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

Graphics::Graphics(pc::Machine& machine) : machine_(machine) {}

void Graphics::Fail(int code, std::string_view file_name) {
  result_ = code;
  if (!file_name.empty()) failed_file_ = file_name;
}

int Graphics::RegisterDriver(const LinkedImage& image) {
  if (image.signature != LinkedImage::kImageSignature) {
    Fail(grerror::kInvalidDriver, image.file_name);
    return grerror::kInvalidDriver;
  }
  if (image.version > LinkedImage::kCurrentVersion) {
    Fail(grerror::kInvalidVersion, image.file_name);
    return grerror::kInvalidVersion;
  }
  registered_files_.emplace(image.file_name);
  return static_cast<int>(registered_files_.size());
}

int Graphics::RegisterFont(const LinkedImage& image) {
  if (image.signature != LinkedImage::kImageSignature) {
    Fail(grerror::kInvalidFont, image.file_name);
    return grerror::kInvalidFont;
  }
  if (image.version > LinkedImage::kCurrentVersion) {
    Fail(grerror::kInvalidVersion, image.file_name);
    return grerror::kInvalidVersion;
  }
  registered_files_.emplace(image.file_name);
  return kTriplexFont;
}

void Graphics::DetectGraph(int& adapter_code, int& mode_code) {
  const pc::DisplayHardware& display = machine_.display;
  if (DriverFileFor(display.adapter_code).empty()) {
    adapter_code = grerror::kNotDetected;
    Fail(grerror::kNotDetected);
    return;
  }
  adapter_code = display.adapter_code;
  mode_code = display.mode_code;
}

void Graphics::InitGraph(int& adapter_code, int& mode_code, std::string_view driver_directory) {
  if (adapter_code == adapter::kDetect) {
    DetectGraph(adapter_code, mode_code);
    if (adapter_code < 0) return;
  }
  const std::string_view file_name = DriverFileFor(adapter_code);
  if (file_name.empty()) {
    Fail(grerror::kNotDetected);
    adapter_code = grerror::kNotDetected;
    return;
  }
  if (!registered_files_.contains(file_name)) {
    // Not linked in: the driver would have to come from disk, and no file there is a driver
    // this library can load.
    const std::string path = DriverPath(driver_directory, file_name);
    const bool exists = DriverFileExists(path) ||
                        DriverFileExists(DriverPath(driver_directory, Lowered(file_name)));
    Fail(exists ? grerror::kInvalidDriver : grerror::kFileNotFound, path);
    adapter_code = result_;
    return;
  }
  const DisplayMode* mode = FindDisplayMode(adapter_code, mode_code);
  if (mode == nullptr) {
    Fail(grerror::kInvalidMode);
    adapter_code = grerror::kInvalidMode;
    return;
  }

  if (!in_graphics_mode()) saved_text_mode_ = machine_.text.mode();
  pc::Framebuffer& framebuffer = machine_.framebuffer;
  framebuffer.Reset(mode->width, mode->height);
  framebuffer.palette = *mode->palette;
  framebuffer.active = true;
  initialised_ = true;
  width_ = mode->width;
  height_ = mode->height;
  max_colour_ = mode->max_colour;
  colour_ = max_colour_;
  background_ = 0;
  viewport_ = {0, 0, GetMaxX(), GetMaxY(), true};
  result_ = grerror::kOk;
}

int Graphics::GraphResult() {
  const int result = result_;
  result_ = grerror::kOk;
  return result;
}

std::string Graphics::GraphErrorMsg(int code) const { return GraphErrorText(code, failed_file_); }

void Graphics::SetBkColor(int colour) {
  if (colour < 0 || colour > 15) {
    Fail(grerror::kError);
    return;
  }
  // The background is colour number 0; setting it changes the light that number gives.
  background_ = colour;
  machine_.framebuffer.palette[0] = StandardColours()[static_cast<std::size_t>(colour)];
}

void Graphics::SetColor(int colour) {
  if (colour < 0 || colour > max_colour_) {
    Fail(grerror::kError);
    return;
  }
  colour_ = colour;
}

void Graphics::SetTextStyle(int font, int direction, int size) {
  // Every font is drawn with the 8 x 8 bitmap, horizontally, at its own size.
  if (font < kDefaultFont || font > kTriplexFont) {
    Fail(grerror::kInvalidFontNum);
    return;
  }
  if (direction != kHorizontalDirection || size != 1) Fail(grerror::kError);
}

void Graphics::SetTextJustify(int horizontal, int vertical) {
  // Text positions are always the top-left corner of the first character.
  if (horizontal != kLeftText || vertical != kTopText) Fail(grerror::kError);
}

void Graphics::SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
  // Lines are always solid and one pixel wide; the pattern belongs to user-defined styles.
  if (style != kSolidLine || thickness != kNormalWidth) Fail(grerror::kError);
}

bool Graphics::SetViewPort(int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right > GetMaxX() || bottom > GetMaxY() || right < left ||
      bottom < top) {
    Fail(grerror::kError);
    return false;
  }
  viewport_ = {left, top, right, bottom, clip};
  return true;
}

void Graphics::Plot(int x, int y) {
  const int screen_x = x + viewport_.left;
  const int screen_y = y + viewport_.top;
  if (viewport_.clip &&
      (screen_x > viewport_.right || screen_y > viewport_.bottom || x < 0 || y < 0))
    return;
  if (!machine_.framebuffer.Contains(screen_x, screen_y)) return;
  machine_.framebuffer.set(screen_x, screen_y, static_cast<std::uint8_t>(colour_));
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  if (!in_graphics_mode()) return;
  if (y1 == y2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Plot(x, y1);
    return;
  }
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) Plot(x1, y);
    return;
  }
  // Bresenham, from the first end point to the second.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  while (true) {
    Plot(x, y);
    if (x == x2 && y == y2) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void Graphics::Rectangle(int left, int top, int right, int bottom) {
  Line(left, top, right, top);
  Line(right, top, right, bottom);
  Line(right, bottom, left, bottom);
  Line(left, bottom, left, top);
}

void Graphics::DrawGlyph(int x, int y, unsigned char code) {
  const pc::GlyphBits& glyph = pc::GlyphFor(code);
  for (int row = 0; row < pc::kGlyphSize; ++row) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
    for (int column = 0; column < pc::kGlyphSize; ++column) {
      if (bits & (0x80 >> column)) Plot(x + column, y + row);
    }
  }
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  if (!in_graphics_mode()) return;
  // The bitmap font is clipped a whole character at a time: a character cell that does not lie
  // entirely inside the viewport (or the screen) is left out.
  ClipBox box{0, 0, GetMaxX(), GetMaxY()};
  if (viewport_.clip) {
    box = {viewport_.left, viewport_.top, viewport_.right, viewport_.bottom};
  }
  const int top = y + viewport_.top;
  // The cells inside the box are one run of the text, as the box is a rectangle.
  std::size_t first_drawn = text.size();
  std::size_t drawn_count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cell_x = x + static_cast<int>(i) * pc::kGlyphSize;
    const int left = cell_x + viewport_.left;
    if (!box.Contains(left, top) ||
        !box.Contains(left + pc::kGlyphSize - 1, top + pc::kGlyphSize - 1)) {
      continue;
    }
    DrawGlyph(cell_x, y, static_cast<unsigned char>(text[i]));
    if (drawn_count == 0) first_drawn = i;
    ++drawn_count;
  }
  if (drawn_count == 0) return;
  NoteText(x + viewport_.left + static_cast<int>(first_drawn) * pc::kGlyphSize, top,
           text.substr(first_drawn, drawn_count));
}

void Graphics::NoteText(int x, int y, std::string_view drawn) {
  pc::GraphicsHints& hints = machine_.framebuffer.hints;
  const auto colour = static_cast<std::uint8_t>(colour_);
  // Programs draw a label a character at a time as often as whole: a character that goes on
  // where the last text left off belongs to it. The last text must also be the last hint.
  if (!hints.texts.empty() && hints.texts.back().order == hints.size() - 1) {
    pc::TextHint& last = hints.texts.back();
    const int length = static_cast<int>(last.text.size());
    const bool same_pen = last.colour == colour;
    const bool goes_on_right = last.direction == pc::TextDirection::kHorizontal && y == last.y &&
                               x == last.x + length * pc::kGlyphSize;
    const bool goes_on_below = drawn.size() == 1 &&
                               (length == 1 || last.direction == pc::TextDirection::kVertical) &&
                               x == last.x && y == last.y + length * pc::kGlyphSize;
    if (same_pen && (goes_on_right || goes_on_below)) {
      if (goes_on_below) last.direction = pc::TextDirection::kVertical;
      last.text += drawn;
      return;
    }
  }
  pc::TextHint hint;
  hint.x = x;
  hint.y = y;
  hint.text = std::string(drawn);
  hint.colour = colour;
  hint.cell_width_px = pc::kGlyphSize;
  hint.cell_height_px = pc::kGlyphSize;
  hint.order = hints.size();
  hints.texts.push_back(std::move(hint));
}

void Graphics::NoteMark(pc::MarkShape shape, int x, int y, int reach_x, int reach_y) {
  if (!in_graphics_mode()) return;
  const int screen_x = x + viewport_.left;
  const int screen_y = y + viewport_.top;
  if (viewport_.clip &&
      (screen_x > viewport_.right || screen_y > viewport_.bottom || x < 0 || y < 0)) {
    return;
  }
  if (!machine_.framebuffer.Contains(screen_x, screen_y)) return;
  pc::GraphicsHints& hints = machine_.framebuffer.hints;
  hints.marks.push_back({shape, screen_x, screen_y, reach_x, reach_y,
                         static_cast<std::uint8_t>(colour_), hints.size()});
}

void Graphics::PutPixel(int x, int y, int colour) {
  if (!in_graphics_mode() || colour < 0 || colour > max_colour_) return;
  const int saved = colour_;
  colour_ = colour;
  Plot(x, y);
  colour_ = saved;
}

int Graphics::GetPixel(int x, int y) const {
  if (!initialised_) return 0;
  const int screen_x = x + viewport_.left;
  const int screen_y = y + viewport_.top;
  if (!machine_.framebuffer.Contains(screen_x, screen_y)) return 0;
  return machine_.framebuffer.at(screen_x, screen_y);
}

namespace {

// Eight pixels (one byte each, the first in the lowest byte) to one byte with a bit set for
// every pixel that is not 0, the first pixel in the most significant bit. The mask keeps the
// high bit of each byte that is not 0; the multiplication gathers those eight bits, each to its
// own place in the top byte (their other products land at distinct places, so nothing carries).
std::uint8_t InkByte(std::uint64_t pixels) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t nonzero = (((pixels & kLow7) + kLow7) | pixels) & ~kLow7;
  return static_cast<std::uint8_t>(((nonzero >> 7) * 0x8040201008040201ULL) >> 56);
}

}  // namespace

void Graphics::ReadInkBits(int y, int byte_count, std::uint8_t* bits) const {
  static_assert(std::endian::native == std::endian::little, "InkByte reads pixels little-endian");
  const pc::Framebuffer& screen = machine_.framebuffer;
  const int screen_y = y + viewport_.top;
  const bool row_on_screen = initialised_ && screen_y >= 0 && screen_y < screen.height;
  for (int i = 0; i < byte_count; ++i) {
    const int screen_x = viewport_.left + 8 * i;
    if (row_on_screen && screen_x >= 0 && screen_x + 8 <= screen.width) {
      std::uint64_t pixels;
      std::memcpy(&pixels,
                  &screen.pixels[static_cast<std::size_t>(screen_y * screen.width) +
                                 static_cast<std::size_t>(screen_x)],
                  sizeof pixels);
      bits[i] = InkByte(pixels);
      continue;
    }
    std::uint8_t byte = 0;
    for (int j = 0; j < 8; ++j) {
      if (GetPixel(8 * i + j, y) != 0) byte |= static_cast<std::uint8_t>(0x80 >> j);
    }
    bits[i] = byte;
  }
}

void Graphics::RestoreCrtMode() {
  if (!in_graphics_mode()) return;
  machine_.framebuffer.active = false;
  // A BIOS mode set, which clears the text memory.
  machine_.text.SetMode(saved_text_mode_);
}

void Graphics::CloseGraph() {
  if (!initialised_) return;
  RestoreCrtMode();
  initialised_ = false;
}

}  // namespace plot
