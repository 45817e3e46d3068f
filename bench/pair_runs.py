#!/usr/bin/env python3
"""Times two commands as whole processes, in turn, pair by pair (A B, then B A, ...),
after warm-up runs that are not counted; their output is thrown away.

    bench/pair_runs.py [--runs N] [--warmup N] --measure TEXT -- 'COMMAND A' 'COMMAND B'

Each command is one string split as a shell splits words (no shell runs it). For each
side it prints the median wall time (from the start of the process to its end) and CPU
time (user + system, from the kernel's accounting of the finished process), and the
median of the pair-by-pair ratios A / B with their spread (bench/bench_rows.py). A run
that exits with a status other than 0 stops the comparison.
"""
import argparse
import os
import shlex
import subprocess
import sys
import time

from bench_rows import row


def run_once(argv):
    """Wall and CPU seconds of one run of argv."""
    with open(os.devnull, "wb") as null:
        t0 = time.perf_counter()
        p = subprocess.Popen(argv, stdout=null, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - t0
        err = p.stderr.read()
        p.stderr.close()
        p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"{shlex.join(argv)} ended with {p.returncode}: {err.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--warmup", type=int, default=2)
    ap.add_argument("--measure", required=True)
    ap.add_argument("--names", nargs=2, metavar=("A", "B"))
    ap.add_argument("commands", nargs=2)
    args = ap.parse_args()
    a, b = (shlex.split(c) for c in args.commands)
    names = args.names or [os.path.basename(a[0]), os.path.basename(b[0])]
    for _ in range(args.warmup):
        run_once(a)
        run_once(b)
    results = {0: [], 1: []}
    for i in range(args.runs):
        order = (0, 1) if i % 2 == 0 else (1, 0)
        for side in order:
            results[side].append(run_once(a if side == 0 else b))
    ms = 1000.0
    row(args.measure + ", wall", names[0], [w * ms for w, _ in results[0]],
        names[1], [w * ms for w, _ in results[1]], "ms")
    row(args.measure + ", CPU", names[0], [c * ms for _, c in results[0]],
        names[1], [c * ms for _, c in results[1]], "ms")


if __name__ == "__main__":
    main()
