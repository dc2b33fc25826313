#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"
#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"

namespace hardcopy_test {

using Bytes = std::vector<std::uint8_t>;

// LPT1 as a test scripts it: records every byte and answers "ready" except where told.
class ScriptedPort final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t port, std::uint8_t byte) override;
  void EndJob() override {
    ++jobs_ended;
    if (on_end_job) on_end_job();
  }

  // The byte with this 0-based index (counted over the port's life) gets `status`.
  void FailAt(std::size_t index, std::uint8_t status) {
    fail_index = index;
    fail_status = status;
  }

  Bytes bytes;
  std::vector<std::uint8_t> ports;  // the port number of each call
  std::size_t fail_index = SIZE_MAX;
  std::uint8_t fail_status = 0;
  std::function<void()> on_byte;  // runs at every call, before the byte is recorded
  int jobs_ended = 0;
  std::function<void()> on_end_job;
};

// A screen held as a picture: '.' is colour 0, '#' colour 15, a digit that colour. The
// viewport starts as the whole screen.
class PictureScreen final : public hardcopy::GraphicsScreen {
 public:
  PictureScreen(int width, int height);
  explicit PictureScreen(const std::vector<std::string>& rows);

  hardcopy::Viewport GetViewport() const override { return viewport; }
  int GetPixel(int x, int y) const override;
  void CloseGraph() override { ++closed; }

  void Set(int x, int y, int colour);
  // The viewport of the outer window: the screen less `margin` pixels on each side.
  void SetMargin(int margin);
  // The viewport's pixels as '#'/'.' rows.
  std::vector<std::string> ViewportRows() const;

  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  hardcopy::Viewport viewport;
  int closed = 0;
};

// A test pattern with a frame, a diagonal, lone dots of several colours and a blank region,
// so that a fault in bit order, band order or column order shows in the picture.
void PaintPattern(PictureScreen& screen);

// An Epson bit-image stream taken apart. The framing must be exactly the line spacing command,
// then per band the header, `width` column bytes and CR LF; anything else throws.
struct EpsonDecoded {
  std::vector<Bytes> band_headers;
  std::vector<std::string> rows;  // 8 a band, '#'/'.'
};
EpsonDecoded DecodeEpson(const Bytes& stream, std::size_t header_size);

// A PCL raster page taken apart: reset, resolution, cursor, start raster, the row records, end
// raster and two resets, exactly; anything else throws.
struct PclDecoded {
  std::string resolution;  // the 3 characters of ESC * t ... R
  std::vector<Bytes> row_headers;
  std::vector<std::string> rows;  // 8 pixels a byte, '#'/'.'
};
PclDecoded DecodePcl(const Bytes& stream);

// Bytes from a string of hex pairs: "1B 33 18".
Bytes Hex(const std::string& text);
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Repeat(const Bytes& part, std::size_t times);
// A byte string as hex pairs, for failure messages.
std::string ToHex(const Bytes& bytes);

// Runs `action` and answers the exit status of the ProgramEnd it throws, or -1 when it
// returns normally.
int EndStatusOf(const std::function<void()>& action);

// A machine with a headless host and a scripted LPT1, and the program's two channels on it.
struct PrinterRig {
  PrinterRig();

  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  ScriptedPort port;
  pc::Machine machine{host, port, clock};
  hardcopy::PrinterChannels channels;
};

}  // namespace hardcopy_test
