#!/usr/bin/env bash
# The 300 dpi page against the code of another revision (default: main), in one interleaved
# run: that revision's source is exported to a scratch folder and its prn_bench built there,
# with this tree's page cases (BM_PageFile: the PCL and the Epson page, PNG and PDF) put in its
# bench source when it lacks them; then the two programs take turns, ROUNDS times, on the same
# core, and the medians are compared. The goal: this tree's page at most half the time, at most
# 1.1 times the bytes.
# Usage: bench/page_vs_before.sh [BUILD-FOLDER] [REVISION] [ROUNDS]   (build, main, 5)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
revision=${2:-main}
rounds=${3:-5}
now=$build/bench/prn_bench
[ -x "$now" ] || { echo "page_vs_before.sh: $now not built" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$top" archive "$revision" | tar -x -C "$scratch"
# The revision's page cases are given the same streams as this tree's, at zlib level 1.
if ! grep -q 'EpsonPdf' "$scratch/bench/prn_bench.cpp"; then
  python3 - "$scratch/bench/prn_bench.cpp" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
start = text.index("// The PCL page at 100 dpi, as the plotting program prints it")
text = text[:start] + text[text.index("enum class Kind"):]
text = text.replace("enum class Kind { kPng, kPdf };\n", """enum class Kind { kPng, kPdf };
std::vector<std::uint8_t> PageStream(prn::StreamFormat format) {
  return format == prn::StreamFormat::kPcl ? PclStream(Screen(), 100)
                                           : EpsonStream(Screen(), "\\x1BL");
}
""")
text = text.replace("void BM_PageFile(benchmark::State& state, Kind kind) {\n  const prn::Page page = PrintedPage();",
                    "void BM_PageFile(benchmark::State& state, Kind kind, prn::StreamFormat format) {")
text = text.replace("const std::vector<std::uint8_t> stream = PclStream(Screen(), 100);",
                    "const std::vector<std::uint8_t> stream = PageStream(format);")
text = text.replace("prn::Interpret(prn::StreamFormat::kPcl, stream, prn::RenderOptions{}, sink);\n    bytes",
                    "prn::Interpret(format, stream, prn::RenderOptions{}, sink);\n    bytes")
first = text.index("BENCHMARK_CAPTURE(BM_PageFile, Png")
end = text.index("}  // namespace", first)
cases = ""
for name, kind, fmt in (("Png", "kPng", "kPcl"), ("Pdf", "kPdf", "kPcl"),
                        ("EpsonPng", "kPng", "kEscp"), ("EpsonPdf", "kPdf", "kEscp")):
    cases += ('BENCHMARK_CAPTURE(BM_PageFile, %s, Kind::%s, prn::StreamFormat::%s)'
              '->ArgNames({"level", "strategy"})->Args({1, 0})->Unit(benchmark::kMillisecond);\n'
              % (name, kind, fmt))
open(path, "w").write(text[:first] + cases + "\n" + text[end:])
PY
fi
echo "page_vs_before.sh: building $revision's prn_bench in $scratch" >&2
cmake -S "$scratch" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=OFF >/dev/null
cmake --build "$scratch/build" --target prn_bench -j6 >/dev/null
before=$scratch/build/bench/prn_bench

core=$(( $(nproc) - 1 ))
: >"$scratch/times"
for round in $(seq "$rounds"); do
  for side in before now; do
    if [ $side = before ]; then program=$before; filter='PageFile/.*/level:1/strategy:0$'
    else program=$now; filter='PageFile/.*/level:-1/strategy:0$'; fi
    taskset -c "$core" "$program" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
      awk -F, -v side=$side 'NR > 1 { split($1, name, "/"); gsub(/"/, "", name[2]);
        print side, name[2], $4, $NF }' >>"$scratch/times"
  done
done
# Medians of each side and page, and the ratios.
python3 - "$scratch/times" <<'PY'
import statistics, sys
times, sizes = {}, {}
for line in open(sys.argv[1]):
    side, page, ms, kb = line.split()
    times.setdefault((side, page), []).append(float(ms))
    sizes[(side, page)] = float(kb)
met = True
print("| page, 300 dpi | before | now | time | bytes |")
print("|---|---|---|---|---|")
for page in ("Png", "Pdf", "EpsonPng", "EpsonPdf"):
    b, n = statistics.median(times[("before", page)]), statistics.median(times[("now", page)])
    bk, nk = sizes[("before", page)], sizes[("now", page)]
    met = met and n <= b / 2 and nk <= 1.1 * bk
    print("| %s | %.2f ms, %.1f KB | %.2f ms, %.1f KB | %.2f | %.2f |" % (page, b, bk, n, nk, n / b, nk / bk))
sys.exit(0 if met else 1)
PY
