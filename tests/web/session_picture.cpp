// web_session_picture ADAPTER KEYS OUT.ppm: runs the program natively on the headless host
// with the key script KEYS (as a pipe takes it: \r Enter, \x1b Escape) and the adapter
// ADAPTER (as KELVORAN_ADAPTER takes it), in the current folder, and writes the screen it
// showed last as a binary PPM: a graphics screen through the framebuffer's palette, a text
// screen as the web host draws it (its cursor, if shown, in the cursor's colour). The browser
// test compares the page's canvas with it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/program.h"
#include "host/headless/headless_host.h"
#include "host/host_settings.h"
#include "host/web/screen_image.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "pc/program_end.h"

namespace {

// No printer is needed for a picture: every byte is taken and dropped.
class DroppingPort final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t) override { return pc::printer_status::kReady; }
  void EndJob() override {}
  std::string FailureReason() const override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: web_session_picture ADAPTER KEYS OUT.ppm\n";
    return 2;
  }
  const std::string adapter = argv[1];
  std::string error;
  const auto settings = host::ReadHostSettings(
      [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "KELVORAN_ADAPTER") return adapter;
        return std::nullopt;
      },
      error);
  if (!settings) {
    std::cerr << error << "\n";
    return 2;
  }
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  headless.Type(argv[2]);
  DroppingPort port;
  pc::Machine machine(headless, port, clock, settings->display);
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd&) {
  } catch (const host::ScriptEnded&) {
  }
  if (headless.snapshots().empty()) {
    std::cerr << "the session showed no screen\n";
    return 1;
  }
  const host::Snapshot& last = headless.snapshots().back();
  host::ScreenImage image;
  if (last.graphics) {
    image = host::DrawGraphicsScreen(last.framebuffer);
  } else {
    image = host::DrawTextScreen(last.text, host::BlinkPhase::kShown);
    const host::CursorBox cursor = host::TextCursor(last.text);
    for (int y = cursor.y; cursor.visible && y < cursor.y + cursor.height; ++y) {
      for (int x = cursor.x; x < cursor.x + cursor.width; ++x) {
        image.pixels[static_cast<std::size_t>(y * image.width + x)] = cursor.colour;
      }
    }
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  for (const std::uint32_t rgb : image.pixels) {
    out.put(static_cast<char>(rgb >> 16))
        .put(static_cast<char>(rgb >> 8 & 0xFF))
        .put(static_cast<char>(rgb & 0xFF));
  }
  return out ? 0 : 1;
}
