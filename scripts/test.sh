#!/usr/bin/env bash
# Sets up a fresh machine, builds everything under AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
# Source folders depend downwards only; the check runs again among the tests.
/usr/bin/python3 "$here/scripts/check-includes.py"
# Every source keeps the layout of .clang-format.
"$here/scripts/check-format.sh"
build="$here/build/test"
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DQDX_SANITIZE=ON -DQDX_WERROR=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The value pool is off under AddressSanitizer, so that every value stays checked there: its own
# tests run in an optimised build of the model's tests. The benches are built in the same tree,
# so that they keep compiling; they are run by hand (docs/ARCHITECTURE.md, Benches).
pool="$here/build/pool"
"$here/scripts/build.sh" "$pool" -DCMAKE_BUILD_TYPE=Release -DQDX_WERROR=ON -DQDX_BUILD_BENCH=ON -- test_model bench
"$pool/tests/test_model" --gtest_filter='ValuePool*'
