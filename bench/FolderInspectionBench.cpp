// The folder walk without digests, tree built and handed over, on the generated tree (100,000
// files in 5,000 folders), a wide folder of 100,000 files and a tree 200 levels deep, each beside
// `find` printing size, time and path of every entry of the same tree (ratio_to_find; the goal is
// at most 1.5). The walk's counters give the heap kept per node of the result (goal: at most 800
// bytes; the value pool's free cells are not counted) and the peak resident size of the process.
#include "ToolTiming.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/values/ValuePool.h"
#include "shared/boxes/UserInterface.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

using namespace walkbench;
using benchtools::Seconds;

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The heap the process uses, the value pool's blocks with it but without their free cells (they
// hold no value of a result).
std::size_t HeapInUse()
{
    return mallinfo2().uordblks + HeldValueMemory() - SpareValueMemory();
}

void Inspect(benchmark::State& state, const GeneratedTree& generated)
{
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    const TraceToNull trace;
    const std::unique_ptr<Anchor> held = MakeAnchor(generated);
    Anchor& anchor = *held;
    double heapPerNode = 0;
    double ours = 0;
    for (auto _ : state) {
        anchor.CurrentFolder = generated.tree.string();
        const auto start = std::chrono::steady_clock::now();
        const std::size_t heapBefore = HeapInUse();
        FolderInspection inspection;
        const std::size_t heapAfter = HeapInUse();
        ours += Seconds(std::chrono::steady_clock::now() - start);
        heapPerNode = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / generated.nodes;
        if (!LastInspectionSucceeded)
            state.SkipWithError("the inspection failed");
        // The result goes before the catalogue its values belong to.
        anchor.PendingResult.Reset();
    }
    SetUserInterface(previous);
    const double find =
        benchtools::CommandSeconds("find '" + generated.tree.string() + "' -printf '%s %T@ %p\\n' > /dev/null");
    if (find == 0)
        state.SkipWithError("find failed");
    state.counters["find_ms"] = find * 1000;
    state.counters["ratio_to_find"] = find > 0 ? ours / static_cast<double>(state.iterations()) / find : 0;
    state.counters["heap_bytes_per_node"] = heapPerNode;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
    state.counters["nodes"] = generated.nodes;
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

BENCHMARK(BM_FolderInspection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WideFolderInspection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DeepTreeInspection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
