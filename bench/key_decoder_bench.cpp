// The key decoder under a terminal string that never ends, fed in the reads a terminal gives:
// the time must grow with the string's length, not with its square.

#include <benchmark/benchmark.h>

#include <string>

#include "host/key_decoder.h"

namespace {

constexpr std::size_t kReadBytes = 4096;

void BM_UnterminatedDcs(benchmark::State& state) {
  const auto total = static_cast<std::size_t>(state.range(0));
  const std::string read(kReadBytes, '#');
  for (auto _ : state) {
    host::KeyDecoder decoder;
    decoder.Feed("\x1bPq", 0);
    for (std::size_t fed = 0; fed < total; fed += kReadBytes) {
      benchmark::DoNotOptimize(decoder.Feed(read, 0));
    }
    benchmark::DoNotOptimize(decoder.Feed("\x1b\\x", 0));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total));
}
BENCHMARK(BM_UnterminatedDcs)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
