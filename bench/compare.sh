#!/usr/bin/env bash
# Runs every side-by-side comparison of the suite with a familiar program and prints one
# table: the measure, the suite's figure, the peer's figure and the median of the
# pair-by-pair ratios suite / peer (below 1 the suite is faster or smaller) with their
# smallest and largest. Each pair runs the two in turn, so a machine whose speed drifts
# weighs on both alike; a wide spread says the machine was busy. Not part of ./test.
#
#   bench/compare.sh [BUILD_DIR] [RUNS]      (default: build, 9)
#
# Needs a built tree (cmake --build BUILD_DIR), python3, less and dialog
# (apt-get install dialog; the menu rows are left out without it). Scratch files go to
# $TMPDIR (/tmp without it): a 216 MB report (kept for later runs), 5 000 ticket files and
# the benchmark's ticket files (removed). A full run takes about five minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
work=$(mktemp -d "${TMPDIR:-/tmp}/qnt-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QNT_BENCH_ROWS="$work/rows.tsv"
: >"$QNT_BENCH_ROWS"

echo "== menu: qntmenu beside dialog --menu"
if command -v dialog >/dev/null; then
  python3 "$here/menu_pty.py" "$build" "$runs"
else
  echo "left out: dialog is not installed (apt-get install dialog)"
fi

echo "== report viewer beside less"
python3 "$here/report_viewer_vs_less.py" "$build" --runs "$(((runs + 1) / 2))"

echo "== ticket selection over 5 000 files beside ls -l of the same folder"
"$build/bench/select_list_run" make "$work/select"
python3 "$here/pair_runs.py" --runs "$runs" --measure "ticket selection, 5 000 files" \
  --names "qnt05 selection" "ls -l" -- \
  "$build/bench/select_list_run $work/select" "ls -l $work/select/T"

echo "== ticket text form of 1 000 000 tickets beside a plain copy of the same bytes"
TMPDIR="$work" "$build/bench/ticket_text_bench" --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out="$work/ticket_text.json" --benchmark_out_format=json \
  --benchmark_filter='BM_TicketFileToText|BM_TextToTicketFile|BM_PlainCopyText' \
  >"$work/ticket_text.log" 2>&1
python3 "$here/gbench_pairs.py" "$work/ticket_text.json" \
  --measure "ticket file to text, 1 000 000 tickets" --names "TicketFileToText" "copy of the text" \
  BM_TicketFileToText/real_time BM_PlainCopyText/real_time
python3 "$here/gbench_pairs.py" "$work/ticket_text.json" \
  --measure "text back to a checked ticket file" --names "TextToTicketFile" "copy of the text" \
  BM_TextToTicketFile/real_time BM_PlainCopyText/real_time
python3 - "$work/ticket_text.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration" and b.get("repetition_index") == 0 and "peak_MB" in b:
        print("%s: peak memory of a fresh process %.1f MB (of which the process itself %.1f MB)"
              % (b["run_name"].split("/")[0], b["peak_MB"], b["floor_MB"]))
PY

echo "== qntticket import and export of 1 000 000 tickets beside plain copies"
TMPDIR="$work" "$build/bench/ticket_tool_bench" --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out="$work/ticket_tool.json" --benchmark_out_format=json \
  --benchmark_filter='/1000000/' >"$work/ticket_tool.log" 2>&1
python3 "$here/gbench_pairs.py" "$work/ticket_tool.json" \
  --measure "qntticket import, 1 000 000 tickets" --names "import" "copy of the list" \
  BM_Import/1000000/real_time BM_PlainCopyList/1000000/real_time
python3 "$here/gbench_pairs.py" "$work/ticket_tool.json" \
  --measure "qntticket export, 1 000 000 tickets" --names "export" "copy of the ticket file" \
  BM_Export/1000000/real_time BM_PlainCopyTicketFile/1000000/real_time

echo
echo "== $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $runs pairs of runs (report viewer: $(((runs + 1) / 2)))"
python3 - "$QNT_BENCH_ROWS" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
head = ["measure", "suite", "peer", "ratio", "spread of the ratio"]
widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
for r in [head, ["-" * w for w in widths]] + rows:
    print("  ".join(c.ljust(w) if i != 3 else c.rjust(w)
                    for i, (c, w) in enumerate(zip(r, widths))).rstrip())
PY
