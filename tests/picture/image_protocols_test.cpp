/*
 * Checks the two protocols that carry a PNG, kitty and iTerm, by taking apart the bytes
 * PicturePainter returns. PlotLike makes the input, Paint encodes it for a terminal, and KittyFile
 * or ItermFile recovers the PNG and its control keys for DecodePng to read. The placement is read
 * from the painter after Paint and serves as the measure for both the image's pixels and the cells
 * named in the keys. Further tests cover kitty's chunking and the black and white palette.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "picture/picture.h"
#include "picture/png_image_support.h"

namespace picture {
namespace {

using picture_test::DecodePng;
using picture_test::ItermFile;
using picture_test::KittyFile;
using picture_test::PngImage;

// A plot-like picture: a frame, axes and crosses in three colours on black.
pc::Framebuffer PlotLike(int width, int height) {
  pc::Framebuffer framebuffer;
  framebuffer.active = true;
  framebuffer.Reset(width, height);
  // Sixteen different greys, from 0x000000 to 0xFFFFFF, so that a palette entry in the wrong place
  // is noticed.
  for (std::size_t i = 0; i < 16; ++i) {
    framebuffer.palette[i] = static_cast<std::uint32_t>(0x111111 * i);
  }
  for (int x = 0; x < width; ++x) {
    framebuffer.set(x, 0, 15);
    framebuffer.set(x, height - 1, 15);
    framebuffer.set(x, height * 7 / 8, 7);
  }
  for (int y = 0; y < height; ++y) {
    framebuffer.set(0, y, 15);
    framebuffer.set(width - 1, y, 15);
  }
  // The fixed seed gives the same picture on every run, and the standard fixes this generator's
  // output on every platform.
  std::mt19937 random(7);
  for (int marker = 0; marker < 150; ++marker) {
    // The margin of 10 keeps the crosses, with arms of 3, off the frame: at width 640 the centre
    // lies in 10 to 629 and the arms in 7 to 632. Both sides must be longer than 20 pixels, or the
    // remainder has a zero or wrapped divisor.
    const int x = 10 + static_cast<int>(random() % static_cast<unsigned>(width - 20));
    const int y = 10 + static_cast<int>(random() % static_cast<unsigned>(height - 20));
    for (int d = -3; d <= 3; ++d) {
      framebuffer.set(x + d, y, 11);
      framebuffer.set(x, y + d, 11);
    }
  }
  return framebuffer;
}

// Decoded back, the PNG inside is the framebuffer scaled to the placement's pixels, pixel
// for pixel, in the framebuffer's palette; and the image is placed on the placement's cells.
struct ImageCase {
  const char* label;
  GraphicsProtocol protocol;
  TerminalGeometry terminal;
  int width;
  int height;
};

TEST(ImageProtocolsTest, PngInsideIsTheScaledFramebuffer) {
  const ImageCase cases[] = {
      {"kitty, cells of 9 x 20", GraphicsProtocol::kKitty, {80, 25, 9, 20}, 640, 480},
      {"kitty, cells unknown", GraphicsProtocol::kKitty, {80, 25, 0, 0}, 640, 480},
      {"kitty, 200 x 60 enlarged", GraphicsProtocol::kKitty, {200, 60, 10, 20}, 640, 350},
      {"iterm, cells of 7 x 16", GraphicsProtocol::kIterm, {80, 25, 7, 16}, 640, 480},
      {"iterm, the framebuffer's own size", GraphicsProtocol::kIterm, {80, 25, 10, 20}, 640, 480},
  };
  for (const ImageCase& c : cases) {
    const pc::Framebuffer framebuffer = PlotLike(c.width, c.height);
    PicturePainter painter(c.protocol);
    const std::string out = painter.Paint(framebuffer, c.terminal);
    const PicturePlacement& p = painter.placement();
    std::string keys;
    const std::string file =
        c.protocol == GraphicsProtocol::kKitty ? KittyFile(out, keys) : ItermFile(out, keys);
    const PngImage image = DecodePng(file);
    ASSERT_EQ(image.error, "") << c.label;
    // Cells of unknown size count as 10 x 20 pixels, so a picture of 64 x 24 cells is expected to
    // be 640 x 480.
    const int cell_width = c.terminal.cell_width_px > 0 ? c.terminal.cell_width_px : 10;
    const int cell_height = c.terminal.cell_height_px > 0 ? c.terminal.cell_height_px : 20;
    ASSERT_EQ(image.width, p.columns * cell_width) << c.label;
    ASSERT_EQ(image.height, p.rows * cell_height) << c.label;
    // Fatal, since the loop below indexes 16 entries; the palette may hold more than those.
    ASSERT_GE(image.palette.size(), 16u) << c.label;
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(image.palette[i], framebuffer.palette[i]) << c.label << " colour " << i;
    }
    // The size has been checked against the placement by now, so scaling to the image's own size
    // cannot hide a wrong one.
    EXPECT_EQ(image.indices, ScaleLitPixels(framebuffer, image.width, image.height)) << c.label;
    const std::string columns = std::to_string(p.columns);
    const std::string rows = std::to_string(p.rows);
    if (c.protocol == GraphicsProtocol::kKitty) {
      EXPECT_NE(keys.find("c=" + columns + ",r=" + rows), std::string::npos) << keys;
      // Format 100 is kitty's number for PNG data.
      EXPECT_NE(keys.find("f=100"), std::string::npos) << keys;
    } else {
      EXPECT_NE(keys.find("width=" + columns + ";height=" + rows), std::string::npos) << keys;
      // The size key counts the bytes of the PNG itself, not of its longer base64 text.
      EXPECT_NE(keys.find("size=" + std::to_string(file.size()) + ";"), std::string::npos) << keys;
    }
  }
}

// Kitty takes at most 4096 base64 bytes a command, every one but the last marked m=1, and
// each chunk but the last a whole number of base64 groups.
TEST(ImageProtocolsTest, KittyChunksAreWithinTheProtocolsLimit) {
  PicturePainter painter(GraphicsProtocol::kKitty);
  // The large terminal makes the picture big enough to need several chunks.
  const std::string out = painter.Paint(PlotLike(640, 480), {200, 60, 10, 20});
  std::size_t at = 0;
  int chunks = 0;
  bool last_seen = false;
  while ((at = out.find("\x1b_G", at)) != std::string::npos) {
    ASSERT_FALSE(last_seen) << "a chunk after the last";
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    // Skips the three bytes ESC, _ and G, and leaves out the terminator.
    const std::string command = out.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    // In "m=1;AAAA" the semicolon is at 3, so the payload is 8 - 3 - 1 = 4. Without a semicolon
    // npos wraps round and the whole command counts as payload.
    const std::size_t payload = command.size() - semicolon - 1;
    EXPECT_LE(payload, 4096u);
    // Searching the whole command is enough: base64 has = only as padding at its end, so no
    // payload can contain m=1.
    last_seen = command.find("m=1") == std::string::npos;
    if (!last_seen) {
      EXPECT_EQ(payload % 4, 0u);
    }
    ++chunks;
    at = end;
  }
  // With a single chunk the checks on the earlier ones would never have run.
  EXPECT_GT(chunks, 1);
  EXPECT_TRUE(last_seen);
}

// NO_COLOR: the background black and every other colour white, in every protocol.
TEST(ImageProtocolsTest, MonochromePicturesAreBlackAndWhite) {
  const pc::Framebuffer framebuffer = PlotLike(640, 480);
  for (const GraphicsProtocol protocol : {GraphicsProtocol::kKitty, GraphicsProtocol::kIterm}) {
    // The plan offers direct colour, so the black and white must come from the colouring argument
    // and not from a poor terminal.
    PicturePainter painter(protocol, PicturePainter::Symbols::kUnicodeBlocks,
                           PlanColours({.colours = 1 << 24, .direct = true}),
                           PictureColouring::kMonochrome);
    std::string keys;
    const std::string out = painter.Paint(framebuffer, {80, 25, 10, 20});
    const PngImage image = DecodePng(protocol == GraphicsProtocol::kKitty ? KittyFile(out, keys)
                                                                          : ItermFile(out, keys));
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(image.palette[0], 0x000000u);
    // Even entry 1, the nearly black 0x111111 in the framebuffer, has to become white.
    for (std::size_t i = 1; i < 16; ++i) EXPECT_EQ(image.palette[i], 0xFFFFFFu) << i;
  }
}

}  // namespace
}  // namespace picture
