// A folder walk of a bench tree, result built, handed over and torn down, interleaved with the
// tools it is measured against; with the heap kept per node of the result (taken before the
// teardown) and the process's peak resident size.
#pragma once

#include "InterleavedRuns.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "shared/boxes/UserInterface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace walkbench {

inline void RunWalks(benchmark::State& state, const GeneratedTree& generated, bool digests,
                     std::vector<benchtools::Tool> tools)
{
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    const TraceToNull trace;
    const std::unique_ptr<Anchor> held = MakeAnchor(generated);
    Anchor& anchor = *held;
    anchor.Inspection.ComputeMd5 = digests;
    anchor.Inspection.ComputeCrc = digests;
    double heapPerNode = 0;
    bool failed = false;
    benchtools::InterleavedRuns runs(std::move(tools));
    runs.Run(state, [&] {
        anchor.Inspection.CurrentFolder = generated.tree.string();
        const std::size_t heapBefore = benchtools::HeapInUse();
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        const std::size_t heapAfter = benchtools::HeapInUse();
        heapPerNode = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / generated.nodes;
        failed = failed || !LastInspectionSucceeded;
        // The result goes before the catalogue its values belong to.
        anchor.PendingResult.Reset();
    });
    SetUserInterface(previous);
    if (failed)
        state.SkipWithError("the inspection failed");
    state.counters["heap_bytes_per_node"] = heapPerNode;
    state.counters["peak_rss_kb"] = benchtools::PeakResidentKb();
    state.counters["nodes"] = generated.nodes;
}

} // namespace walkbench
