// How long kelvoran-prn takes to render one printed page of each kind: the plot of a VGA
// screen (the outer window, 632 x 472 pixels) dumped for an Epson printer code or a PCL
// resolution, rendered to a Letter page at 300 dpi.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "virtual_printer/output_file.h"
#include "virtual_printer/pdf_writer.h"
#include "virtual_printer/png_writer.h"
#include "virtual_printer/stream_format.h"

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 472;

std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }

// A frame with axes and a scatter of small crosses: mostly paper, as a plot is.
std::vector<std::uint8_t> Screen() {
  std::vector<std::uint8_t> lit(Index(0, kHeight), 0);
  const auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) lit[Index(x, y)] = 1;
  };
  for (int x = 0; x < kWidth; ++x) set(x, 0), set(x, kHeight - 1), set(x, kHeight - 40);
  for (int y = 0; y < kHeight; ++y) set(0, y), set(kWidth - 1, y), set(60, y);
  std::mt19937 random(7);
  for (int i = 0; i < 600; ++i) {
    const int x = 60 + static_cast<int>(random() % (kWidth - 60));
    const int y = static_cast<int>(random() % (kHeight - 40));
    for (int d = -2; d <= 2; ++d) set(x + d, y), set(x, y + d);
  }
  return lit;
}

std::vector<std::uint8_t> EpsonStream(const std::vector<std::uint8_t>& lit,
                                      const std::string& command) {
  std::vector<std::uint8_t> stream = {0x1B, 0x33, 24};
  for (int y0 = 0; y0 < kHeight; y0 += 8) {
    stream.insert(stream.end(), command.begin(), command.end());
    stream.push_back(kWidth % 256);
    stream.push_back(kWidth / 256);
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t column = 0;
      for (int j = 0; j < 8 && y0 + j < kHeight; ++j) {
        if (lit[Index(x, y0 + j)]) column = static_cast<std::uint8_t>(column | (0x80 >> j));
      }
      stream.push_back(column);
    }
    stream.push_back('\r');
    stream.push_back('\n');
  }
  for (const char c : std::string("\f\r\n")) stream.push_back(static_cast<std::uint8_t>(c));
  return stream;
}

std::vector<std::uint8_t> PclStream(const std::vector<std::uint8_t>& lit, int dots_per_inch) {
  std::string text =
      "\x1B"
      "E\x1B*t" +
      std::to_string(dots_per_inch) + "R\x1B&a5C\x1B*r1A";
  for (int y = 0; y < kHeight; ++y) {
    text += "\x1B*b79W";
    for (int i = 0; i < 79; ++i) {
      std::uint8_t byte = 0;
      for (int j = 0; j < 8; ++j) {
        if (lit[Index(8 * i + j, y)]) byte = static_cast<std::uint8_t>(byte | (0x80 >> j));
      }
      text += static_cast<char>(byte);
    }
  }
  text +=
      "\x1B*rB\x1B"
      "E\x1B"
      "E";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

template <typename Interpret>
void RenderPage(benchmark::State& state, const std::vector<std::uint8_t>& stream,
                Interpret interpret) {
  const prn::RenderOptions options;
  const prn::PageSink sink = [](const prn::Page& page) {
    benchmark::DoNotOptimize(page.Row(0).data());
    return true;
  };
  for (auto _ : state) {
    const prn::RenderResult result = interpret(stream, options, sink);
    if (result.pages != 1) state.SkipWithError("expected one page");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

void BM_Epson(benchmark::State& state, const std::string& command) {
  RenderPage(state, EpsonStream(Screen(), command),
             [](const auto& stream, const auto& options, const auto& sink) {
               return prn::Interpret(prn::StreamFormat::kEscp, stream, options, sink);
             });
}

void BM_Pcl(benchmark::State& state) {
  RenderPage(state, PclStream(Screen(), static_cast<int>(state.range(0))),
             [](const auto& stream, const auto& options, const auto& sink) {
               return prn::Interpret(prn::StreamFormat::kPcl, stream, options, sink);
             });
}

enum class Kind { kPng, kPdf };

// The streams of a page: the PCL print at 100 dpi, and the Epson print in double density
// (ESC L, 120 dpi), both as the plotting program prints them.
std::vector<std::uint8_t> PageStream(prn::StreamFormat format) {
  return format == prn::StreamFormat::kPcl ? PclStream(Screen(), 100)
                                           : EpsonStream(Screen(), "\x1BL");
}

// One page rendered and written to /dev/null (the file system's time left out), with zlib
// level `range(0)` and strategy `range(1)`, or the printer's own deflater for level -1; the
// counter says how large the file is.
void BM_PageFile(benchmark::State& state, Kind kind, prn::StreamFormat format) {
  prn::Compression compression;
  if (state.range(0) >= 0) {
    compression = {prn::Compression::Deflater::kZlib, static_cast<int>(state.range(0)),
                   static_cast<int>(state.range(1))};
  }
  const std::vector<std::uint8_t> stream = PageStream(format);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    std::optional<prn::OutputFile> file = prn::OutputFile::Open("/dev/null", {}, error);
    if (!file) {
      state.SkipWithError(error.c_str());
      break;
    }
    const prn::PageSink sink = [&](const prn::Page& printed) {
      if (kind == Kind::kPng) return prn::WritePng(printed, *file, compression).empty();
      prn::PdfWriter pdf(*file, compression);
      return pdf.AddPage(printed).empty() && pdf.Finish().empty();
    };
    prn::Interpret(format, stream, prn::RenderOptions{}, sink);
    bytes = file->offset();
    file->Close();
  }
  state.counters["file_KB"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK_CAPTURE(BM_Epson, EscK_60dpi, std::string("\x1BK"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Epson, EscL_120dpi, std::string("\x1BL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Epson, EscZ_240dpi, std::string("\x1BZ"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Epson, EscStar6_90dpi, std::string("\x1B*\x06", 3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcl)->Arg(75)->Arg(100)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);
// The printer's own deflater (-1, used), zlib's level 1 (used before it) and its default level
// 6 with the default strategy (0); levels 1 and 9, and run-length matching (Z_RLE, 3) beside.
BENCHMARK_CAPTURE(BM_PageFile, Png, Kind::kPng, prn::StreamFormat::kPcl)
    ->ArgNames({"level", "strategy"})
    ->Args({-1, 0})
    ->Args({6, 0})
    ->Args({1, 0})
    ->Args({9, 0})
    ->Args({1, 3})
    ->Args({6, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFile, Pdf, Kind::kPdf, prn::StreamFormat::kPcl)
    ->ArgNames({"level", "strategy"})
    ->Args({-1, 0})
    ->Args({6, 0})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFile, EpsonPng, Kind::kPng, prn::StreamFormat::kEscp)
    ->ArgNames({"level", "strategy"})
    ->Args({-1, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFile, EpsonPdf, Kind::kPdf, prn::StreamFormat::kEscp)
    ->ArgNames({"level", "strategy"})
    ->Args({-1, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
