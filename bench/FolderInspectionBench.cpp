// The folder walk without digests, tree built, handed over and torn down, on every shape of bench
// tree (the script-like one and the long names are the "other" trees of 105,000 nodes), beside `find` printing size, time and path of every entry of the same tree (ratio_to_find
// and cpu_ratio_to_find; the goals are at most 1.0 on the generated trees, 1.2 on the wide and
// deep ones, and 2 for the CPU). The walk's counters give the heap kept per node of the result
// (goal: at most 800 bytes; the value pool's free cells are not counted) and the peak resident
// size of the process.
#include "WalkRuns.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace walkbench;

void Inspect(benchmark::State& state, const GeneratedTree& generated)
{
    RunWalks(state, generated, false,
             {{"find", "find '" + generated.tree.string() + "' -printf '%s %T@ %p\\n' > /dev/null"}});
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

BENCHMARK(BM_FolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WideFolderInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeepTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LongNamesInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ScriptLikeTreeInspection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
