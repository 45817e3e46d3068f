"""Figures of a side-by-side comparison, shared by the scripts in bench/.

Each comparison runs the suite's program and its peer in turn, pair by pair, so that a
machine whose speed drifts (other work, a busy disk) weighs on both alike. A row gives
the median of each side and the median of the pair-by-pair ratios (suite / peer, below 1
the suite is faster) with their smallest and largest, which show how noisy the run was.

When the environment names a file in QNT_BENCH_ROWS, each row is also appended to it as
one tab-separated line (measure, suite, peer, ratio, spread) for bench/compare.sh.
"""
import os
import statistics


def median(values):
    return statistics.median(values)


def ratios(suite, peer):
    """The ratio of each pair, suite / peer (pairs with a zero peer are left out)."""
    return [a / b for a, b in zip(suite, peer) if b > 0]


def row(measure, suite_name, suite_values, peer_name, peer_values, unit, fmt="{:.1f}",
        to_table=True):
    """Prints one comparison and, with `to_table`, hands it to compare.sh; returns the median
    ratio."""
    r = ratios(suite_values, peer_values)
    ms, mp = median(suite_values), median(peer_values)
    suite_text = f"{suite_name} {fmt.format(ms)} {unit}"
    peer_text = f"{peer_name} {fmt.format(mp)} {unit}"
    if r:
        ratio_text = f"{median(r):.2f}"
        spread_text = f"{min(r):.2f}-{max(r):.2f} ({len(r)} pairs)"
    else:
        ratio_text, spread_text = "-", "-"
    print(f"{measure}: {suite_text}; {peer_text}; ratio {ratio_text}, spread {spread_text}")
    rows_file = os.environ.get("QNT_BENCH_ROWS")
    if rows_file and to_table:
        with open(rows_file, "a") as f:
            f.write("\t".join([measure, suite_text, peer_text, ratio_text, spread_text]) + "\n")
    return median(r) if r else None
