// Shows a test picture in the terminal it runs in, through the picture painter, and waits:
// for looking at the real output of a protocol (see picture_screenshot.sh).
//   picture_show [sixel|kitty|iterm|symbols|auto] [seconds]

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/terminal/terminal_capabilities.h"
#include "picture/picture.h"

namespace {

picture::GraphicsProtocol ProtocolNamed(const char* name) {
  using picture::GraphicsProtocol;
  if (std::strcmp(name, "sixel") == 0) return picture::GraphicsProtocol::kSixel;
  if (std::strcmp(name, "kitty") == 0) return picture::GraphicsProtocol::kKitty;
  if (std::strcmp(name, "iterm") == 0) return picture::GraphicsProtocol::kIterm;
  if (std::strcmp(name, "symbols") == 0) return picture::GraphicsProtocol::kSymbols;
  // auto: as the environment tells, the terminal is not asked here.
  return host::ChooseProtocol(nullptr, host::ReadProcessEnvironment);
}

void Line(pc::Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    fb.set(x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1),
           colour);
  }
}

// 640 x 200, as a CGA shows it: a one-pixel white frame, a cyan diagonal cross, the 16
// colours in a row of squares, and small yellow plus markers.
pc::Framebuffer TestPicture() {
  pc::Framebuffer fb;
  fb.active = true;
  fb.Reset(640, 200);
  fb.palette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  Line(fb, 0, 0, 639, 0, 15);
  Line(fb, 0, 199, 639, 199, 15);
  Line(fb, 0, 0, 0, 199, 15);
  Line(fb, 639, 0, 639, 199, 15);
  Line(fb, 20, 20, 619, 179, 11);
  Line(fb, 20, 179, 619, 20, 11);
  for (int colour = 0; colour < 16; ++colour) {
    for (int y = 150; y < 170; ++y) {
      for (int x = 0; x < 30; ++x)
        fb.set(40 + colour * 36 + x, y, static_cast<std::uint8_t>(colour));
    }
  }
  for (int i = 0; i < 12; ++i) {
    const int x = 60 + i * 45;
    const int y = 40 + (i * 37) % 90;
    Line(fb, x - 4, y, x + 4, y, 14);
    Line(fb, x, y - 2, x, y + 2, 14);
  }
  return fb;
}

}  // namespace

int main(int argc, char** argv) {
  picture::PicturePainter painter(ProtocolNamed(argc > 1 ? argv[1] : "auto"));
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  winsize size{};
  picture::TerminalGeometry geometry;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    geometry = {size.ws_col, size.ws_row, size.ws_xpixel / size.ws_col,
                size.ws_ypixel / size.ws_row};
  }
  const std::string out = "\x1b[2J" + painter.Paint(TestPicture(), geometry);
  std::fwrite(out.data(), 1, out.size(), stdout);
  const picture::PicturePlacement& p = painter.placement();
  std::printf("\x1b[%d;1H%dx%d cells of %dx%d px: rows %d-%d, columns %d-%d", geometry.rows,
              geometry.columns, geometry.rows, geometry.cell_width_px, geometry.cell_height_px,
              p.top_row, p.top_row + p.rows - 1, p.left_column, p.left_column + p.columns - 1);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
}
