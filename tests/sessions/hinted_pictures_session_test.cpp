// The plot's own pictures in every image protocol, decoded back: at the sizes real terminals
// give them, each text of the plot reads glyph for glyph and each mark is whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "pc/bitmap_font.h"
#include "picture/hinted_picture.h"
#include "picture/picture.h"
#include "picture/png_image_support.h"
#include "picture/sixel_image_support.h"
#include "sessions/session_support.h"

namespace session {
namespace {

using picture::GraphicsProtocol;

pc::Framebuffer PlotOf(Session& session) {
  session.ThenQuitAfterThePlot();
  EXPECT_EQ(session.Run(), 0);
  for (const host::Snapshot& snapshot : session.snapshots()) {
    if (snapshot.graphics) return snapshot.framebuffer;
  }
  ADD_FAILURE() << "no plot";
  return {};
}

// Three variables against a fourth, with a title, both labels and a range for x.
pc::Framebuffer IrisPlot() {
  Session session;
  session.Line(ExamplePath("iris.dat")).Line("1,2,3").Line("4");
  session.Line("Sepal and petal (cm)").Line("Petal width (cm)").Line("Iris measurements");
  session.Line("").Line("0 2.5");
  return PlotOf(session);
}

// Numbers large enough for exponent tick numbers on both axes (" 1.00E+06").
pc::Framebuffer ExponentPlot() {
  app_test::TempFolder folder;
  std::string data = "DATA big: time, count\r\n";
  for (int i = 0; i < 20; ++i) {
    data += std::to_string(i * 2500) + " " + std::to_string(1000000 + i * 97000) + "\r\n";
  }
  Session session;
  session.Line(folder.Write("big.dat", data)).Line("2").Line("1");
  session.Line("Count").Line("Time (s)").Line("Big numbers").Line("").Line("");
  return PlotOf(session);
}

// A decoded picture: a colour number per pixel, -1 where nothing was painted.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<int> colours;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
  }
};

Decoded DecodePicture(GraphicsProtocol protocol, const std::string& bytes) {
  Decoded decoded;
  if (protocol == GraphicsProtocol::kSixel) {
    const picture_test::SixelImage image = picture_test::DecodeSixel(bytes);
    decoded.width = image.width;
    decoded.height = image.height;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) decoded.colours.push_back(image.colour_at(x, y));
    }
    return decoded;
  }
  std::string keys;
  const picture_test::PngImage image = picture_test::DecodePng(
      protocol == GraphicsProtocol::kKitty ? picture_test::KittyFile(bytes, keys)
                                           : picture_test::ItermFile(bytes, keys));
  EXPECT_EQ(image.error, "");
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.colours.assign(image.indices.begin(), image.indices.end());
  return decoded;
}

// Whether `text` stands at (x, y) at `scale`: every pixel of each glyph's ink in `colour`, and
// no other pixel of its cells in that colour.
bool TextStandsAt(const Decoded& picture, const std::string& text, pc::TextDirection direction,
                  int x, int y, int scale, int colour) {
  const int glyph_px = pc::kGlyphSize * scale;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int offset = static_cast<int>(i) * glyph_px;
    const int left = direction == pc::TextDirection::kVertical ? x : x + offset;
    const int top = direction == pc::TextDirection::kVertical ? y + offset : y;
    const pc::GlyphBits& glyph = pc::GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < glyph_px; ++row) {
      for (int column = 0; column < glyph_px; ++column) {
        const bool ink =
            (glyph[static_cast<std::size_t>(row / scale)] & (0x80 >> (column / scale))) != 0;
        if ((picture.at(left + column, top + row) == colour) != ink) return false;
      }
    }
  }
  return true;
}

struct Size {
  const char* label;
  GraphicsProtocol protocol;
  picture::TerminalGeometry terminal;  // chosen to give the picture its size
  int width;
  int height;
};

std::vector<Size> Sizes(int smallest_width = 0) {
  std::vector<Size> sizes;
  const struct {
    const char* label;
    picture::TerminalGeometry terminal;
    int width;
    int height;
  } terminals[] = {
      {"xterm -ti vt340, 6 x 13 cells", {80, 25, 6, 13}, 414, 312},
      {"9 x 18 cells", {80, 25, 9, 18}, 576, 432},
      {"9 x 19 cells", {80, 25, 9, 19}, 612, 456},
      {"160 x 60, 10 x 20 cells", {160, 60, 10, 20, 2000, 2000}, 1570, 1180},
  };
  for (const auto& t : terminals) {
    if (t.width < smallest_width) continue;
    for (const GraphicsProtocol protocol :
         {GraphicsProtocol::kSixel, GraphicsProtocol::kKitty, GraphicsProtocol::kIterm}) {
      // A sixel image ends on a whole band of six rows.
      const int height = protocol == GraphicsProtocol::kSixel ? t.height - t.height % 6 : t.height;
      sizes.push_back({t.label, protocol, t.terminal, t.width, height});
    }
  }
  return sizes;
}

const char* Named(GraphicsProtocol protocol) {
  return protocol == GraphicsProtocol::kSixel   ? "sixel"
         : protocol == GraphicsProtocol::kKitty ? "kitty"
                                                : "iterm";
}

void ExpectReadable(const pc::Framebuffer& plot, const char* plot_name, int smallest_width = 0) {
  ASSERT_FALSE(plot.hints.texts.empty());
  ASSERT_FALSE(plot.hints.marks.empty());
  for (const Size& size : Sizes(smallest_width)) {
    SCOPED_TRACE(std::string(plot_name) + ", " + Named(size.protocol) + ", " + size.label);
    picture::PicturePainter painter(size.protocol);
    const Decoded picture = DecodePicture(size.protocol, painter.Paint(plot, size.terminal));
    EXPECT_EQ(painter.note(), "");
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    const double scale_x = static_cast<double>(size.width) / plot.width;
    const double scale_y = static_cast<double>(size.height) / plot.height;
    const int scale = std::max(1, static_cast<int>(std::min(scale_x, scale_y)));
    EXPECT_EQ(painter.glyph_scale(), scale);

    // Each text whole, near where its middle lands when scaled.
    for (const pc::TextHint& hint : plot.hints.texts) {
      const std::size_t first = hint.text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::string text = hint.text.substr(first, hint.text.find_last_not_of(' ') - first + 1);
      const bool across = hint.direction == pc::TextDirection::kHorizontal;
      const int length_px = static_cast<int>(text.size()) * pc::kGlyphSize;
      const double middle_x =
          hint.x + static_cast<double>(first) * 8.0 + (across ? length_px : 8) / 2.0;
      const double middle_y = hint.y + (across ? 8 : length_px) / 2.0;
      const int half_x = (across ? length_px : 8) * scale / 2;
      const int half_y = (across ? 8 : length_px) * scale / 2;
      const int expected_x = static_cast<int>(middle_x * scale_x) - half_x;
      const int expected_y = static_cast<int>(middle_y * scale_y) - half_y;
      // The anchor and a step aside move it by less than a glyph and half a text.
      const int reach = pc::kGlyphSize * scale + length_px / 2;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy) {
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          found = TextStandsAt(picture, text, hint.direction, expected_x + dx, expected_y + dy,
                               scale, hint.colour);
        }
      }
      EXPECT_TRUE(found) << "text \"" << text << "\" near " << expected_x << ", " << expected_y;
    }

    // Each mark whole: every pixel of its shape that the plot drew lit as a block of the glyph
    // scale about its centre scaled.
    for (const pc::MarkHint& mark : plot.hints.marks) {
      const int centre_x = static_cast<int>((mark.x + 0.5) * scale_x) - (scale - 1) / 2;
      const int centre_y = static_cast<int>((mark.y + 0.5) * scale_y) - (scale - 1) / 2;
      for (const picture::MarkPixel& pixel :
           picture::MarkPixels(mark.shape, mark.reach_x, mark.reach_y)) {
        if (plot.at(mark.x + pixel.dx, mark.y + pixel.dy) == 0) continue;
        for (int by = 0; by < scale; ++by) {
          for (int bx = 0; bx < scale; ++bx) {
            const int x = centre_x + pixel.dx * scale + bx;
            const int y = centre_y + pixel.dy * scale + by;
            ASSERT_GT(picture.at(x, y), 0) << "mark at " << mark.x << ", " << mark.y;
          }
        }
      }
    }

    // No pixel of a line lost: each lit pixel of the plot outside every hint's box (the axes
    // and their ticks) is lit in the picture where it lands.
    std::vector<bool> hinted(plot.pixels.size(), false);
    const auto cover = [&](int left, int top, int right, int bottom) {
      for (int y = std::max(top, 0); y <= std::min(bottom, plot.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, plot.width - 1); ++x) {
          hinted[static_cast<std::size_t>(y * plot.width + x)] = true;
        }
      }
    };
    for (const pc::TextHint& hint : plot.hints.texts) {
      const int count = static_cast<int>(hint.text.size());
      if (hint.direction == pc::TextDirection::kHorizontal) {
        cover(hint.x, hint.y, hint.x + count * 8 - 1, hint.y + 7);
      } else {
        cover(hint.x, hint.y, hint.x + 7, hint.y + count * 8 - 1);
      }
    }
    for (const pc::MarkHint& mark : plot.hints.marks) {
      cover(mark.x - mark.reach_x, mark.y - mark.reach_y, mark.x + mark.reach_x,
            mark.y + mark.reach_y);
    }
    // The last target pixel whose source pixels take in `source` (each target pixel takes
    // those from its own start to the next one's).
    const auto lands = [](int source, int source_size, int target_size) {
      return ((source + 1) * target_size + source_size - 1) / source_size - 1;
    };
    int line_pixels = 0;
    for (int y = 0; y < plot.height; ++y) {
      const int target_y = lands(y, plot.height, picture.height);
      if (target_y >= picture.height) continue;
      for (int x = 0; x < plot.width; ++x) {
        if (plot.at(x, y) == 0 || hinted[static_cast<std::size_t>(y * plot.width + x)]) continue;
        ++line_pixels;
        ASSERT_GT(picture.at(lands(x, plot.width, picture.width), target_y), 0)
            << "line pixel " << x << ", " << y;
      }
    }
    EXPECT_GT(line_pixels, 1000);
  }
}

TEST(HintedPicturesSession, IrisPlotReadsAtEveryTerminalsSize) {
  ExpectReadable(IrisPlot(), "iris");
}

TEST(HintedPicturesSession, ExponentTickNumbersReadAtEveryTerminalsSize) {
  const pc::Framebuffer plot = ExponentPlot();
  const bool exponent = std::any_of(
      plot.hints.texts.begin(), plot.hints.texts.end(),
      [](const pc::TextHint& hint) { return hint.text.find("E+0") != std::string::npos; });
  ASSERT_TRUE(exponent);
  // At 414 x 312 its tick numbers of eight characters and the vertical label need more room
  // left of the axis than there is (TooSmallPicturesAreShownAsSymbols).
  ExpectReadable(plot, "exponent", 576);
}

// Under the size where the texts at scale 1 can stand apart, every image protocol shows the
// symbols picture instead, and says why; the symbols picture writes the texts whole.
TEST(HintedPicturesSession, TooSmallPicturesAreShownAsSymbols) {
  const pc::Framebuffer iris = IrisPlot();
  const pc::Framebuffer exponent = ExponentPlot();
  const struct {
    const char* label;
    const pc::Framebuffer& plot;
    picture::TerminalGeometry terminal;
    const char* title;
  } cases[] = {
      {"iris at 290 x 216", iris, {80, 25, 5, 9}, "Iris measurements"},
      {"exponent at 414 x 312", exponent, {80, 25, 6, 13}, "Big numbers"},
  };
  for (const auto& c : cases) {
    for (const GraphicsProtocol protocol :
         {GraphicsProtocol::kSixel, GraphicsProtocol::kKitty, GraphicsProtocol::kIterm}) {
      SCOPED_TRACE(std::string(c.label) + ", " + Named(protocol));
      picture::PicturePainter painter(protocol);
      const std::string out = painter.Paint(c.plot, c.terminal);
      EXPECT_EQ(painter.note(), picture::PicturePainter::kTooSmallNote);
      EXPECT_EQ(painter.glyph_scale(), 0);
      EXPECT_EQ(out.find("\x1bP"), std::string::npos);
      EXPECT_EQ(out.find("\x1b_G"), std::string::npos);
      EXPECT_EQ(out.find("\x1b]1337"), std::string::npos);
      EXPECT_NE(out.find(c.title), std::string::npos) << "the title written as characters";
    }
  }
}

// At the framebuffer's own size the picture is the framebuffer, pixel for pixel.
TEST(HintedPicturesSession, OneToOneIsTheFramebufferItself) {
  const pc::Framebuffer plot = IrisPlot();
  for (const GraphicsProtocol protocol :
       {GraphicsProtocol::kSixel, GraphicsProtocol::kKitty, GraphicsProtocol::kIterm}) {
    SCOPED_TRACE(Named(protocol));
    picture::PicturePainter painter(protocol);
    const Decoded picture = DecodePicture(protocol, painter.Paint(plot, {80, 31, 8, 16}));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    std::vector<int> expected(plot.pixels.begin(), plot.pixels.end());
    EXPECT_EQ(picture.colours, expected);
  }
}

// The marks' shapes as the picture redraws them are the pixels the plot's markers drew:
// seen on marks that no other mark or text comes near.
TEST(HintedPicturesSession, MarkShapesAreThePlotsMarkers) {
  const pc::Framebuffer plot = IrisPlot();
  int whole = 0;
  for (const pc::MarkHint& mark : plot.hints.marks) {
    const bool alone = std::none_of(
        plot.hints.marks.begin(), plot.hints.marks.end(), [&mark](const pc::MarkHint& other) {
          return &other != &mark && std::abs(other.x - mark.x) <= 2 * mark.reach_x + 2 &&
                 std::abs(other.y - mark.y) <= 2 * mark.reach_y + 2;
        });
    // Nor a line: nothing lit just outside its reach.
    bool ring_lit = false;
    for (int dy = -mark.reach_y - 1; dy <= mark.reach_y + 1; ++dy) {
      for (int dx = -mark.reach_x - 1; dx <= mark.reach_x + 1; ++dx) {
        const bool ring = std::abs(dx) == mark.reach_x + 1 || std::abs(dy) == mark.reach_y + 1;
        if (ring && plot.at(mark.x + dx, mark.y + dy) != 0) ring_lit = true;
      }
    }
    if (!alone || ring_lit) continue;
    std::vector<std::pair<int, int>> drawn;
    for (int dy = -mark.reach_y - 1; dy <= mark.reach_y + 1; ++dy) {
      for (int dx = -mark.reach_x - 1; dx <= mark.reach_x + 1; ++dx) {
        if (plot.at(mark.x + dx, mark.y + dy) == mark.colour) drawn.emplace_back(dx, dy);
      }
    }
    std::vector<std::pair<int, int>> shape;
    for (const picture::MarkPixel& pixel :
         picture::MarkPixels(mark.shape, mark.reach_x, mark.reach_y)) {
      shape.emplace_back(pixel.dx, pixel.dy);
    }
    std::sort(drawn.begin(), drawn.end());
    std::sort(shape.begin(), shape.end());
    // A mark at the edge of the plot's window is cut.
    EXPECT_TRUE(std::includes(shape.begin(), shape.end(), drawn.begin(), drawn.end()))
        << "mark at " << mark.x << ", " << mark.y;
    if (drawn == shape) ++whole;
  }
  EXPECT_GT(whole, 5);
}

}  // namespace
}  // namespace session
