#!/bin/sh
# Fuzzes the help file reader alone (tests/fuzz/help_reader_fuzz.cpp): bench/fuzz.sh for
# that one target. Not part of ./test.
#   bench/fuzz_help.sh [SECONDS] [WORK_DIR]
# A crash leaves its input in WORK_DIR/findings/help_reader_fuzz/; the script then ends
# with a nonzero code.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 1 ] && export QNT_FUZZ_DIR="$2"
exec "$here/bench/fuzz.sh" "${1:-60}" help_reader_fuzz
