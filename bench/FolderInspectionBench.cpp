// The folder walk on a generated tree of 100,000 files in 5,000 folders, without digests, beside
// `find` printing size, time and path of every entry of the same tree. The walk's counters give
// the heap kept per node of the result and the peak resident size of the process.
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "platform/fs/Path.h"
#include "shared/UserInterface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace walkbench;

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_FolderInspection(benchmark::State& state)
{
    const GeneratedTree& generated = Tree();
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    const std::unique_ptr<Anchor> held = MakeAnchor(generated);
    Anchor& anchor = *held;
    double heapPerNode = 0;
    for (auto _ : state) {
        anchor.CurrentFolder = generated.tree.string();
        const std::size_t heapBefore = mallinfo2().uordblks;
        FolderInspection inspection;
        const std::size_t heapAfter = mallinfo2().uordblks;
        heapPerNode = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / (5'001.0 + 100'000.0);
        if (!LastInspectionSucceeded)
            state.SkipWithError("the inspection failed");
        // The result goes before the catalogue its values belong to.
        anchor.PendingResult.Reset();
    }
    SetUserInterface(previous);
    state.counters["heap_bytes_per_node"] = heapPerNode;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
    state.counters["nodes"] = 105'001;
}
BENCHMARK(BM_FolderInspection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FindPrintf(benchmark::State& state)
{
    const std::string command = "find '" + Tree().tree.string() + "' -printf '%s %T@ %p\\n' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_FindPrintf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
