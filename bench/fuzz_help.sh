#!/bin/sh
# Fuzzes the help file reader (tests/fuzz/help_reader_fuzz.cpp) with libFuzzer and the
# address sanitizer: builds the target with clang++, seeds a corpus with the suite's help
# file and runs for the given number of seconds (default 60). Not part of ./test.
#   bench/fuzz_help.sh [SECONDS] [WORK_DIR]
# A crash leaves its input as WORK_DIR/crash-*; the script then ends with a nonzero code.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
work=${2:-$here/build-fuzz}
mkdir -p "$work/corpus"

srcs="common/help_file.cpp common/help_window.cpp common/help_file_writer.cpp
      tools/help_compiler.cpp kit/window.cpp kit/pick_list.cpp kit/more_prompt.cpp
      kit/screen.cpp kit/terminal.cpp kit/colors.cpp kit/keys.cpp
      platform/host_platform.cpp platform/dos_error.cpp platform/dos_name.cpp
      platform/day_number.cpp"
files=""
for f in $srcs; do files="$files $here/$f"; done
flags="-std=c++20 -O1 -g -I$here"

clang++ $flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -o "$work/help_reader_fuzz" "$here/tests/fuzz/help_reader_fuzz.cpp" $files
clang++ $flags -fsanitize=address -o "$work/help_fuzz_seeds" \
  "$here/tests/fuzz/help_fuzz_seeds.cpp" $files
"$work/help_fuzz_seeds" "$here/data/help/qnt_help.txt" "$work/corpus"

cd "$work"
exec ./help_reader_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 corpus
