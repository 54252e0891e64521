#!/usr/bin/env bash
# Runs the walk and digest benches of a Release bench build five times each (RUNS sets how many),
# each bench in a process of its own so that rss_bytes_per_node is that of the first tree the
# process walks, and prints the medians of the runs with the load before and after each run:
#   bench/run-walk-benches.sh [build-dir] [Executable:Bench ...]
# e.g. bench/run-walk-benches.sh build/bench FolderInspectionBench:BM_PlainTreeInspectionColdCache
# The build dir is build/bench unless named; the raw output stays in the folder printed at the end.
# Every run walks the same trees, made by the first (QDX_BENCH_TREES keeps them; removed at the end
# unless it was set).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/bench}
[ $# -gt 0 ] && shift
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(FolderInspectionBench:BM_PlainTreeInspection
    FolderInspectionBench:BM_LargePlainTreeInspection FolderInspectionBench:BM_DocumentsTreeInspection
    DigestBench:DocumentsDigestWalk DigestBench:DigestWalk)
out=$(mktemp -d /tmp/qdx-walk-benches.XXXXXX)
if [ -z "${QDX_BENCH_TREES:-}" ]; then
    export QDX_BENCH_TREES=$out/trees
    trap 'rm -rf "$QDX_BENCH_TREES"' EXIT
fi
for run in $(seq "${RUNS:-5}"); do
    for bench in "${benches[@]}"; do
        executable=$build/bin/bench_${bench%%:*} name=${bench#*:}
        before=$(cut -d' ' -f1 /proc/loadavg)
        "$executable" --benchmark_filter="^$name/" --benchmark_out="$out/$name.$run.json" \
            --benchmark_out_format=json > "$out/$name.$run.log" 2>&1 || echo "$name, run $run failed" >&2
        echo "$name $before $(cut -d' ' -f1 /proc/loadavg)" >> "$out/loads.txt"
    done
done
/usr/bin/python3 - "$out" "${benches[@]#*:}" <<'EOF'
import glob, json, statistics, sys
out, names = sys.argv[1], sys.argv[2:]
columns = ["ratio_to_fd", "ratio_to_find", "ratio_to_rhash_parallel", "rss_bytes_per_node"]
loads = {}
for line in open(f"{out}/loads.txt"):
    name, before, after = line.split()
    loads.setdefault(name, []).append(f"{before}-{after}")
print("| bench | runs | ours ms | " + " | ".join(columns) + " | load before-after each run |")
print("|---" * (len(columns) + 4) + "|")
for name in names:
    rows = []
    for path in sorted(glob.glob(f"{out}/{name}.*.json")):
        rows += [b for b in json.load(open(path))["benchmarks"] if not b.get("error_occurred")]
    def median(key):
        if not rows or key not in rows[0]:
            return "-"
        value = statistics.median(r[key] for r in rows)
        return f"{value:.0f}" if value >= 100 else f"{value:.3g}"
    print(f"| {name} | {len(rows)} | {median('real_time')} | " + " | ".join(map(median, columns))
          + f" | {', '.join(loads.get(name, []))} |")
print(f"raw output: {out}")
EOF
