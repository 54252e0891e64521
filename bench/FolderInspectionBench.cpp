// The folder walk without digests, tree built, handed over and torn down, on every shape of bench
// tree, beside `find` printing size, time and path of every entry of the same tree (ratio_to_find)
// and `fdfind` taking every entry's metadata (ratio_to_fd). Goals: at most 1.2x fd on the plain
// trees (105,000 and 1.1 million small files), 1.5x fd on the tree of real documents, and at most
// 1.0x find on every tree; at most 600 bytes of resident memory a node (rss_bytes_per_node). The
// other shapes (wide, deep, long names, script-like, the generated tree with a few documents)
// show a regression on any of them. QDX_BENCH_LARGE_FILES sets the files of the large plain tree.
#include "WalkRuns.h"

#include <benchmark/benchmark.h>

namespace {

using namespace walkbench;

void Inspect(benchmark::State& state, const GeneratedTree& generated)
{
    RunWalks(state, generated, false, {FindTool(generated), FdTool(generated)});
}

void BM_PlainTreeInspection(benchmark::State& state)
{
    Inspect(state, PlainTree());
}
void BM_LargePlainTreeInspection(benchmark::State& state)
{
    Inspect(state, LargePlainTree());
}
void BM_DocumentsTreeInspection(benchmark::State& state)
{
    Inspect(state, DocumentsTree());
}
void BM_FolderInspection(benchmark::State& state)
{
    Inspect(state, Tree());
}
void BM_WideFolderInspection(benchmark::State& state)
{
    Inspect(state, WideTree());
}
void BM_DeepTreeInspection(benchmark::State& state)
{
    Inspect(state, DeepTree());
}
void BM_LongNamesInspection(benchmark::State& state)
{
    Inspect(state, LongNamesTree());
}
void BM_ScriptLikeTreeInspection(benchmark::State& state)
{
    Inspect(state, ScriptLikeTree());
}

BENCHMARK(BM_PlainTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LargePlainTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DocumentsTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WideFolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeepTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LongNamesInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ScriptLikeTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
