// Which deflate the kitty and iTerm2 pictures should use: the scan lines of the real iris plot
// (as the painter makes them, texts and marks drawn again) at the picture sizes of terminals of
// 80 x 25, 132 x 43 and 200 x 60 cells of 10 x 20 pixels, compressed by the deflate in use
// (DeflateScanLines: zlib's run-length strategy since it was chosen so; a deflate of our own
// before, measured at commit 4a636d9), by zlib at level 1 and by zlib's run-length strategy
// (Z_RLE). Each reports the bytes it makes; bench/README.md turns them into the time to show
// the picture over a 10 Mbit/s link.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "host/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/parallel_port.h"
#include "pc/program_end.h"
#include "picture/hinted_picture.h"
#include "picture/png_deflate.h"

namespace {

class NoPrinter final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t) override { return pc::printer_status::kReady; }
};

// The plot of a session: Y variables 1, 2, 3 against 4, with a title, labels and an x range.
pc::Framebuffer IrisPlot() {
  pc::VirtualClock clock;
  host::HeadlessHost host(clock);
  NoPrinter printer;
  pc::Machine machine(host, printer, clock);
  for (const char* line :
       {KELVORAN_SOURCE_DIR "/examples/iris.dat", "1,2,3", "4", "Sepal and petal (cm)",
        "Petal width (cm)", "Iris measurements", "", "0 2.5"}) {
    host.Line(line);
  }
  host.Type("  q");
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd&) {
  }
  for (const host::Snapshot& snapshot : host.snapshots()) {
    if (snapshot.graphics) return snapshot.framebuffer;
  }
  return {};
}

// The PNG's scan lines: a filter byte of 0, then two pixels a byte.
std::vector<std::uint8_t> ScanLines(const pc::Framebuffer& plot, int width, int height,
                                    std::size_t& line_bytes) {
  picture::HintedPicture picture;
  picture.Make(plot, width, height);
  line_bytes = 1 + (static_cast<std::size_t>(width) + 1) / 2;
  std::vector<std::uint8_t> lines(line_bytes * static_cast<std::size_t>(height), 0);
  const auto pixels = picture.pixels();
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      const std::uint8_t colour = pixels[y * static_cast<std::size_t>(width) + x] & 0x0F;
      std::uint8_t& byte = lines[y * line_bytes + 1 + x / 2];
      byte = static_cast<std::uint8_t>(byte | (x % 2 == 0 ? colour << 4 : colour));
    }
  }
  return lines;
}

std::size_t Zlib(const std::vector<std::uint8_t>& lines, int level, int strategy,
                 std::vector<std::uint8_t>& out) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy);
  out.resize(deflateBound(&stream, static_cast<uLong>(lines.size())));
  stream.next_in = const_cast<Bytef*>(lines.data());
  stream.avail_in = static_cast<uInt>(lines.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

enum class Deflate { kOurs, kZlibLevel1, kZlibRle };

void Compress(benchmark::State& state, Deflate deflate, int width, int height) {
  static const pc::Framebuffer plot = IrisPlot();
  std::size_t line_bytes = 0;
  const std::vector<std::uint8_t> lines = ScanLines(plot, width, height, line_bytes);
  std::vector<std::uint8_t> out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    switch (deflate) {
      case Deflate::kOurs:
        bytes = picture::DeflateScanLines(lines, line_bytes).size();
        break;
      case Deflate::kZlibLevel1:
        bytes = Zlib(lines, 1, Z_DEFAULT_STRATEGY, out);
        break;
      case Deflate::kZlibRle:
        bytes = Zlib(lines, 1, Z_RLE, out);
        break;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Interleaved: each size's three deflates one after another, so that a slow spell of the
// machine falls on all three.
#define PNG_SIZE(name, width, height)                                            \
  BENCHMARK_CAPTURE(Compress, in_use_##name, Deflate::kOurs, width, height)      \
      ->Unit(benchmark::kMicrosecond);                                           \
  BENCHMARK_CAPTURE(Compress, zlib1_##name, Deflate::kZlibLevel1, width, height) \
      ->Unit(benchmark::kMicrosecond);                                           \
  BENCHMARK_CAPTURE(Compress, zlib_rle_##name, Deflate::kZlibRle, width, height) \
      ->Unit(benchmark::kMicrosecond)

PNG_SIZE(80x25, 640, 480);
PNG_SIZE(132x43, 1120, 840);
PNG_SIZE(200x60, 1570, 1180);

}  // namespace

BENCHMARK_MAIN();
