// A folder walk of a bench tree, result built, handed over and torn down, interleaved with the
// tools it is measured against; with the heap kept per node of the result (taken before the
// teardown), the resident memory a node took (rss_bytes_per_node: the peak resident size during
// the walk, less the process's resident size before it, with the free heap given back first so
// that none of it stands in for memory the walk needs; the largest of the runs) and the process's
// peak resident size. The tools that walk the same tree: find printing size, time and path of
// every entry, and fd taking each entry's metadata (its time filter makes it look at every one).
// A cold run empties the kernel's caches before each timed run of either side.
#pragma once

#include "InterleavedRuns.h"
#include "PageCache.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "shared/boxes/UserInterface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace walkbench {

// The process's resident size now, in bytes.
inline double ResidentBytes()
{
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The peak resident size since the last ResetResidentPeak, in bytes (VmHWM).
inline double ResidentPeakBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) * 1024;
    return 0;
}

// Gives the free heap back and starts the peak afresh from the resident size now.
inline void ResetResidentPeak()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Warm: each run finds the tree in the caches that the runs before it filled; cold: the caches
// are emptied before every timed run of ours and of each tool, none of which is then timed warm.
enum class Cache { Warm, Cold };

inline benchtools::Tool FindTool(const GeneratedTree& generated)
{
    return {"find", "find " + Quoted(generated.tree) + " -printf '%s %T@ %p\\n' > /dev/null"};
}

inline benchtools::Tool FdTool(const GeneratedTree& generated)
{
    return {"fd", "fdfind -u --changed-before '2200-01-01 00:00:00' . " + Quoted(generated.tree) + " > /dev/null"};
}

inline void RunWalks(benchmark::State& state, const GeneratedTree& generated, bool digests,
                     std::vector<benchtools::Tool> tools, Cache cache = Cache::Warm)
{
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    const TraceToNull trace;
    const std::unique_ptr<Anchor> held = MakeAnchor(generated);
    Anchor& anchor = *held;
    anchor.Inspection.ComputeMd5 = digests;
    anchor.Inspection.ComputeCrc = digests;
    double heapPerNode = 0;
    double rssPerNode = 0;
    bool failed = false;
    benchtools::InterleavedRuns runs(std::move(tools));
    if (cache == Cache::Cold)
        runs.PrepareEachRun(benchtools::DropCaches);
    runs.Run(state, [&] {
        anchor.Inspection.CurrentFolder = generated.tree.string();
        ResetResidentPeak();
        const double residentBefore = ResidentBytes();
        const std::size_t heapBefore = benchtools::HeapInUse();
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        const std::size_t heapAfter = benchtools::HeapInUse();
        heapPerNode = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / generated.nodes;
        rssPerNode = std::max(rssPerNode, (ResidentPeakBytes() - residentBefore) / generated.nodes);
        failed = failed || !LastInspectionSucceeded;
        // The result goes before the catalogue its values belong to.
        anchor.PendingResult.Reset();
    });
    SetUserInterface(previous);
    if (failed)
        state.SkipWithError("the inspection failed");
    state.counters["heap_bytes_per_node"] = heapPerNode;
    state.counters["rss_bytes_per_node"] = rssPerNode;
    state.counters["peak_rss_kb"] = benchtools::PeakResidentKb();
    state.counters["nodes"] = generated.nodes;
    state.counters["us_per_node"] = runs.OursSeconds() * 1e6 / generated.nodes;
}

} // namespace walkbench
