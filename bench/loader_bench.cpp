// Loading a full data file: 200 cases of 10 variables, the largest file the program takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/data_loader.h"
#include "app/number_syntax.h"

namespace {

// Builds the input once, before any timing. The fixed seed gives the same values on every run, and
// the process id in the name keeps two simultaneous runs off each other's file. The stream closes
// on return, so the contents are complete when the caller opens the path; the caller removes the
// file.
std::string WriteFullFile() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> value(-1000.0, 1000.0);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kelvoran-bench-" + std::to_string(::getpid())))
          .string();
  std::ofstream out(path, std::ios::binary);
  out << "DATA 200 x 10\r\n";
  char item[32];
  for (int c = 0; c < records::kMaxCases; ++c) {
    for (int v = 0; v < records::kMaxVariables; ++v) {
      // Only the first value of a row goes without a leading blank. The longest item, "
      // -999.999999" or so, fits easily in the 32 bytes.
      std::snprintf(item, sizeof item, v == 0 ? "%.6f" : " %.6f", value(random));
      out << item;
    }
    out << "\r\n";
  }
  return path;
}

void BM_LoadFullDataFile(benchmark::State& state) {
  const std::string path = WriteFullFile();
  records::DataMatrix data;
  std::string line;
  for (auto _ : state) {
    // A new file object each time puts the opening in the measured time, while the matrix and line
    // buffer are reused across iterations.
    pc::TextFile file;
    if (file.Open(path) != 0) state.SkipWithError("cannot open the data file");
    const app::LoadOutcome outcome = app::ScanDataFile(file, data, line);
    if (outcome.fault != app::DataFault::kNone) state.SkipWithError("the data file is refused");
    benchmark::DoNotOptimize(data);
  }
  // An item is one number: 200 x 10 = 2000 per iteration.
  state.SetItemsProcessed(state.iterations() * records::kMaxCases * records::kMaxVariables);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFullDataFile);

void BM_ParseReal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(app::ParseReal("-123.456789E-3"));
}
BENCHMARK(BM_ParseReal);

}  // namespace

BENCHMARK_MAIN();
