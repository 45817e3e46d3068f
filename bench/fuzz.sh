#!/bin/sh
# Fuzzes the suite's readers with libFuzzer under the address and undefined-behaviour
# sanitizers: configures a clang build with QNT_FUZZ=ON, builds the targets of tests/fuzz
# and runs each in turn for SECONDS (default 60), at the lowest priority, from a copy of its
# seed corpus (tests/fuzz/corpus/TARGET). Prints the executions and the findings of every
# target; a finding (crash, leak, timeout, out of memory) is left as
# WORK_DIR/findings/TARGET/*, to be added to the target's corpus once mended.
# Not part of ./test, which replays the corpora in the normal build.
#   bench/fuzz.sh [SECONDS] [TARGET...]     (QNT_FUZZ_DIR: the work folder, build-fuzz)
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")/.." && pwd)
work=${QNT_FUZZ_DIR:-$here/build-fuzz}
"$here/scripts/install-deps" --fuzz
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQNT_FUZZ=ON $launcher >/dev/null
nice cmake --build "$work/build" --target fuzz_targets -j"${QNT_FUZZ_JOBS:-2}" >/dev/null

targets="$*"
if [ -z "$targets" ]; then
  for src in "$here"/tests/fuzz/*_fuzz.cpp; do
    targets="$targets $(basename "$src" .cpp)"
  done
fi
# The targets write their files in a temporary suite folder; memory is faster than disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

status=0
printf '%-22s %12s %8s %8s\n' target executions seconds findings | tee "$work/summary.txt"
for t in $targets; do
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n "$here/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
  start=$(date +%s)
  nice -n 19 "$work/build/tests/fuzz/$t" -max_total_time="$seconds" -max_len=16384 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" > "$work/$t.log" 2>&1 || status=1
  took=$(($(date +%s) - start))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -n 1)
  found=$(find "$findings" -type f | wc -l)
  [ "$found" -gt 0 ] && status=1
  printf '%-22s %12s %8s %8s\n' "$t" "${execs:-?}" "$took" "$found" | tee -a "$work/summary.txt"
done
exit $status
