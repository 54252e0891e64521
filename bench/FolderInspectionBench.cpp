// The folder walk without digests, tree built, handed over and torn down, on every shape of bench
// tree, beside `find` printing size, time and path of every entry of the same tree (ratio_to_find)
// and `fdfind` taking every entry's metadata (ratio_to_fd). Goals: at most 1.2x fd on the plain
// trees (105,000 and 1.1 million small files), 1.5x fd on the tree of real documents, and at most
// 1.0x find on every tree; at most 600 bytes of resident memory a node (rss_bytes_per_node). The
// other shapes (wide, deep, long names, script-like, the generated tree with a few documents)
// show a regression on any of them. QDX_BENCH_LARGE_FILES sets the files of the large plain tree;
// QDX_BENCH_TREES names a folder that keeps the trees for later processes.
// The ColdCache benches walk the plain and document trees, each run of either side after the
// kernel's caches were emptied, as the first walk after a boot reads the disk; the goal there is
// no slower against find than before (0.53x on the plain tree, 1.01x on the real documents).
// Where the caches cannot be emptied they are skipped, never run warm. A tool's cold run also
// reads its own program from the disk, where ours is already running.
#include "WalkRuns.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace walkbench;

void Inspect(benchmark::State& state, const GeneratedTree& (*tree)(), Cache cache = Cache::Warm)
{
    // Asked before the tree is made, which would be of no use.
    if (cache == Cache::Cold)
        if (const std::string refused = benchtools::DropCaches(); !refused.empty()) {
            state.SkipWithError(refused.c_str());
            return;
        }
    const GeneratedTree& generated = tree();
    RunWalks(state, generated, false, {FindTool(generated), FdTool(generated)}, cache);
}

void BM_PlainTreeInspection(benchmark::State& state)
{
    Inspect(state, PlainTree);
}
void BM_LargePlainTreeInspection(benchmark::State& state)
{
    Inspect(state, LargePlainTree);
}
void BM_DocumentsTreeInspection(benchmark::State& state)
{
    Inspect(state, DocumentsTree);
}
void BM_PlainTreeInspectionColdCache(benchmark::State& state)
{
    Inspect(state, PlainTree, Cache::Cold);
}
void BM_LargePlainTreeInspectionColdCache(benchmark::State& state)
{
    Inspect(state, LargePlainTree, Cache::Cold);
}
void BM_DocumentsTreeInspectionColdCache(benchmark::State& state)
{
    Inspect(state, DocumentsTree, Cache::Cold);
}
void BM_FolderInspection(benchmark::State& state)
{
    Inspect(state, Tree);
}
void BM_WideFolderInspection(benchmark::State& state)
{
    Inspect(state, WideTree);
}
void BM_DeepTreeInspection(benchmark::State& state)
{
    Inspect(state, DeepTree);
}
void BM_LongNamesInspection(benchmark::State& state)
{
    Inspect(state, LongNamesTree);
}
void BM_ScriptLikeTreeInspection(benchmark::State& state)
{
    Inspect(state, ScriptLikeTree);
}

BENCHMARK(BM_PlainTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LargePlainTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DocumentsTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
// Four runs a side, two of them first in their pair: each run drops every cache of the machine.
BENCHMARK(BM_PlainTreeInspectionColdCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_LargePlainTreeInspectionColdCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_DocumentsTreeInspectionColdCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_FolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WideFolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeepTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LongNamesInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ScriptLikeTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
