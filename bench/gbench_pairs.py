#!/usr/bin/env python3
"""Compares two benchmarks of one Google Benchmark run, repetition by repetition.

    bench/gbench_pairs.py RESULTS.json --measure TEXT SUITE_BENCHMARK PEER_BENCHMARK

RESULTS.json is the output of a benchmark program run with --benchmark_format=json,
--benchmark_repetitions=N and --benchmark_enable_random_interleaving=true, so that the
repetitions of the two benchmarks alternate. Repetition i of one is paired with
repetition i of the other; the rows (bench/bench_rows.py) give the medians of the real
(wall) time and of the CPU time of each and the median of the pair-by-pair ratios with
their spread.
"""
import argparse
import json

from bench_rows import row


def times(results, name, key):
    """`key` (real_time, cpu_time) of each repetition of benchmark `name`, in ms, by
    repetition index."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    found = {}
    for b in results["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("run_name") != name:
            continue
        found[b.get("repetition_index", 0)] = b[key] * scale[b["time_unit"]]
    if not found:
        raise SystemExit(f"no repetitions of {name} in the results")
    return [found[i] for i in sorted(found)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("results")
    ap.add_argument("--measure", required=True)
    ap.add_argument("--names", nargs=2, metavar=("SUITE", "PEER"))
    ap.add_argument("suite")
    ap.add_argument("peer")
    args = ap.parse_args()
    with open(args.results) as f:
        results = json.load(f)
    names = args.names or [args.suite, args.peer]
    for key, what in (("real_time", "wall"), ("cpu_time", "CPU")):
        row(f"{args.measure}, {what}", names[0], times(results, args.suite, key), names[1],
            times(results, args.peer, key), "ms")


if __name__ == "__main__":
    main()
