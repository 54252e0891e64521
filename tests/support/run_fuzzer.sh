#!/usr/bin/env bash
# run_fuzzer.sh <fuzzer> <work folder> <seconds> <seed folder>...
# A short fuzzing run: new inputs go to a fresh work folder, a crashing one into it as crash-*.
# Any crash fails the run; once it is fixed, keep the input among the fuzzer's seeds in tests/fixtures.
set -euo pipefail
fuzzer=$1 work=$2 seconds=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
# Leaks a library makes on damaged input are listed beside this script; every other leak fails.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/fuzz-library-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$@"
