#!/usr/bin/env python3
"""Two builds of one Google Benchmark program timed in turn: A, B, A, B, ... Each round runs
every benchmark of FILTER once in each build; the figure is the median over the rounds of the
ratio B / A of that round (bench/round_ratios.py), so that a slow spell of a shared machine falls
on both builds alike.

  bench/interleave.py [--rounds N] [--filter REGEX] PROGRAM-A PROGRAM-B

Prints a Markdown table: each benchmark's median time in A and in B and the median ratio."""

import argparse
import json
import statistics
import subprocess

from round_ratios import ratio_summary


def run(program, benchmark_filter):
    out = subprocess.run(
        [program, f"--benchmark_filter={benchmark_filter}", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}, \
        {b["name"]: b["time_unit"] for b in json.loads(out)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--filter", default=".")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    times = {"a": {}, "b": {}}
    units = {}
    for _ in range(args.rounds):
        for side, program in (("a", args.a), ("b", args.b)):
            result, unit = run(program, args.filter)
            units.update(unit)
            for name, time in result.items():
                times[side].setdefault(name, []).append(time)
    print("| benchmark | A | B | B / A (median of rounds) |")
    print("|---|---|---|---|")
    for name in times["a"]:
        if name not in times["b"]:
            continue
        a, b = times["a"][name], times["b"][name]
        ratio, _, _ = ratio_summary(zip(b, a))
        unit = units[name]
        print(f"| {name} | {statistics.median(a):.3f} {unit} | {statistics.median(b):.3f} {unit} "
              f"| {ratio:.2f} |")


if __name__ == "__main__":
    main()
