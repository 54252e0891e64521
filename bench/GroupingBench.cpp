// Grouping the walk benchmark's tree, inspected once, by Type then Size in 1 KB intervals, the
// grouped tree torn down inside the time, beside awk and sort doing the same over find's saved
// listing of the tree (ratio_to_find_sort; the goal is at most 1.0): awk takes each file's
// extension and kilobytes, sort orders by both.
#include "InterleavedRuns.h"
#include "SavedListing.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/Grouping.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

namespace {

using namespace walkbench;

void BM_GroupByTypeThenSizeInterval(benchmark::State& state)
{
    std::ostringstream discard;
    std::streambuf* kept = std::cout.rdbuf(discard.rdbuf());
    static Inspected inspected;
    std::cout.rdbuf(kept);
    if (inspected.root == nullptr || Listing().empty()) {
        state.SkipWithError("the inspection or find failed");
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
    const std::string sortByTypeThenSize =
        AwkOverListing("$3 == \"f\" { t = match($1, /\\.[^.]*$/) ? substr($1, RSTART + 1) : \"\"; "
                       "print t \"\\t\" int($2 / 1024) \"\\t\" $1 }")
        + " | sort -t \"$(printf '\\t')\" -k1,1 -k2,2n";
    benchtools::InterleavedRuns runs({{"find_sort", sortByTypeThenSize + " > /dev/null"}});
    int64_t leaves = 0;
    runs.Run(state, [&] {
        const OwnedTree grouped =
            GroupLeaves(inspected.root, inspected.catalogue, KindSettings{}, *grouping, GroupTrims{});
        leaves = grouped->CountDescendants(NodeKind::Leaf, false);
    });
    state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_GroupByTypeThenSizeInterval)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
