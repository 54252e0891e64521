#!/usr/bin/env bash
# Fails, naming the files, when a C++ source under src/, tests/, bench/ or resources/ strays from
# the layout of .clang-format. Run scripts/check-format.sh --fix to lay them out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'resources/*.h' | grep -v '^tests/fixtures/')
if [[ "${1:-}" == "--fix" ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
    exit 0
fi
stray=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [[ -n "$stray" ]]; then
    echo "These files stray from .clang-format (scripts/check-format.sh --fix lays them out):" >&2
    echo "$stray" >&2
    exit 1
fi
