"""Interleaved timing of whole processes, for the bench scripts that compare commands.

Each command is a bench/drive_session.c command line (DRIVER [options] -- PROGRAM ...); every
round runs the commands once each, in the order given (A B C A B C ...), so that a change of
the machine's load falls on all of them alike. A run is timed by the driver's -r, which records
what wait4 reports for the timed process alone, from its fork to its end: wall, user and system
seconds and maximum resident memory, without the driver, its pseudo-terminal or this script.

As a program: interleaved.py RUNS WARMUP JSON NAME COMMAND [NAME COMMAND ...] writes
{"names": [...], "rounds": [{NAME: {"wall", "cpu", "rss"}}, ...]} to JSON. As a module:
load() reads it back, and ratio_summary() gives the median of per-round ratios and its spread
(bench/round_ratios.py, which interleave.py uses too).
"""

import json
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

import round_ratios
from round_ratios import describe  # for the scripts that import it from here


def run_once(command, usage_path):
    words = shlex.split(command)
    split = words.index("--")
    words[split:split] = ["-r", usage_path]
    # What a command says on standard error (gnuplot warns of its `unknown` terminal every
    # run) is shown only when the run fails.
    result = subprocess.run(words, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.stderr.write(result.stderr.decode(errors="replace"))
        raise SystemExit(f"interleaved.py: exit status {result.returncode}: {command}")
    with open(usage_path) as usage:
        wall, user, system, rss = usage.read().split()[-4:]
    return {"wall": float(wall), "cpu": float(user) + float(system), "rss": int(rss)}


def run(commands, runs, warmup):
    """commands: list of (name, command). Returns a list of rounds, {name: figures}."""
    rounds = []
    with tempfile.TemporaryDirectory() as scratch:
        usage = os.path.join(scratch, "usage")
        for number in range(warmup + runs):
            figures = {name: run_once(command, usage) for name, command in commands}
            if number >= warmup:
                rounds.append(figures)
    return rounds


def load(path):
    with open(path) as file:
        return json.load(file)["rounds"]


def median(values):
    return statistics.median(values)


def ratio_summary(rounds, numerator, denominator):
    """The median of the per-round ratios numerator(round) / denominator(round), with the
    quartiles around it: (median, first quartile, third quartile), as round_ratios gives it."""
    return round_ratios.ratio_summary((numerator(r), denominator(r)) for r in rounds)


def main(argv):
    if len(argv) < 6 or len(argv) % 2:
        print("usage: interleaved.py RUNS WARMUP JSON NAME COMMAND [NAME COMMAND ...]",
              file=sys.stderr)
        return 2
    runs, warmup, output = int(argv[1]), int(argv[2]), argv[3]
    commands = list(zip(argv[4::2], argv[5::2]))
    rounds = run(commands, runs, warmup)
    with open(output, "w") as file:
        json.dump({"names": [name for name, _ in commands], "rounds": rounds}, file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
