// Grouping the walk benchmark's tree by Type then Size in 1 KB intervals, beside
// `find TREE -type f -printf '%f %s\n' | sort` on the same tree: the run prints its time as a
// ratio to that pipeline's (x_find_sort).
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/Grouping.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

using namespace walkbench;

double FindSortSeconds()
{
    static const double seconds = [] {
        const std::string command = "find '" + Tree().tree.string() + "' -type f -printf '%f %s\\n' | sort > /dev/null";
        constexpr int runs = 3;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            if (std::system(command.c_str()) != 0)
                return 0.0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }();
    return seconds;
}

void BM_GroupByTypeThenSizeInterval(benchmark::State& state)
{
    std::ostringstream discard;
    std::streambuf* kept = std::cout.rdbuf(discard.rdbuf());
    static Inspected inspected;
    std::cout.rdbuf(kept);
    if (inspected.root == nullptr) {
        state.SkipWithError("the inspection failed");
        return;
    }
    GroupBoxes boxes;
    boxes[0] = {FILE_TYPE, false, std::nullopt};
    BucketSpec kilobytes;
    kilobytes.Type = PropertyType::Int64;
    kilobytes.PropertyId = FILE_SIZE;
    kilobytes.Size = 1;
    kilobytes.SubType = BucketSubType::KB;
    boxes[1] = {FILE_SIZE, false, kilobytes};
    const auto grouping = BuildGroupLevels(inspected.catalogue, boxes, "");
    int64_t leaves = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const OwnedTree grouped = GroupLeaves(inspected.root, inspected.catalogue, *grouping, GroupTrims{});
        leaves = grouped->CountDescendants(NodeKind::Leaf, false);
    }
    const double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["x_find_sort"] = FindSortSeconds() > 0 ? perRun / FindSortSeconds() : 0;
}
BENCHMARK(BM_GroupByTypeThenSizeInterval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
