"""The figure of an interleaved comparison, for interleave.py (two builds of a Google Benchmark
program) and interleaved.py (whole processes) alike: the median over the rounds of each
round's ratio, with the quartiles of those ratios, so that a slow spell of a shared machine,
which falls on both sides of a round, does not move it."""

import statistics


def ratio_summary(pairs):
    """pairs: each round's (numerator, denominator). The median of their ratios with the
    quartiles around it: (median, first quartile, third quartile); with fewer than four rounds,
    the least and the greatest ratio stand for the quartiles."""
    ratios = sorted(numerator / denominator for numerator, denominator in pairs)
    if len(ratios) < 4:
        return statistics.median(ratios), ratios[0], ratios[-1]
    first, _, third = statistics.quantiles(ratios, n=4)
    return statistics.median(ratios), first, third


def describe(summary):
    """A summary as the tables write it: "0.21 [0.19-0.27]"."""
    ratio, first, third = summary
    return f"{ratio:.2f} [{first:.2f}-{third:.2f}]"
