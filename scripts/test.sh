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
# tests run in an optimised build of the model's tests.
pool="$here/build/pool"
cmake -S "$here" -B "$pool" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQDX_WERROR=ON >/dev/null
cmake --build "$pool" --target test_model
"$pool/tests/test_model" --gtest_filter='ValuePool*'
