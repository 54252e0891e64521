// Search and filter over the walk benchmark's tree, inspected once, each beside awk picking the
// same rows out of find's saved listing of the tree (ratio_to_awk); and the statistics pass a
// search result gets before its window opens, per node (us_per_node, the median run; the goal is
// at most 1), with its CPU time beside it (cpu_us_per_node).
#include "InterleavedRuns.h"
#include "MachineReadings.h"
#include "SavedListing.h"
#include "ToolTiming.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "operations/filter/FilterCommand.h"
#include "operations/filter/FilterDialogLogic.h"
#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <vector>

namespace {

using namespace walkbench;
namespace Op = ConditionOperator;

// The inspected tree, kept for the whole process.
Inspected& TheInspected()
{
    static Inspected inspected;
    return inspected;
}

ConditionRow Row(const char* field, int32_t code, const char* low)
{
    const AttributeTemplateNode* node = TheInspected().catalogue->FindByDisplayName(field);
    return {field, node->GetDefinition().GetId(), "", low, "", code};
}

// Runs the flow per iteration with its standard-output trace kept off the terminal, beside awk
// running the program over the saved listing. The time is the flow's and its result's teardown,
// which the user pays when the window closes.
template <typename Flow>
void Measure(benchmark::State& state, const std::string& awkProgram, Flow flow)
{
    Inspected& inspected = TheInspected();
    if (inspected.root == nullptr || Listing().empty()) {
        state.SkipWithError("the inspection or find failed");
        return;
    }
    std::ostringstream discard;
    std::streambuf* kept = std::cout.rdbuf(discard.rdbuf());
    int64_t nodes = 0;
    benchtools::InterleavedRuns runs({{"awk", AwkOverListing(awkProgram) + " > /dev/null"}});
    runs.Run(state, [&] {
        const OwnedTree result = flow(inspected);
        nodes = result
            ? result->CountDescendants(NodeKind::Leaf, false) + result->CountDescendants(NodeKind::Folder, false)
            : 0;
        discard.str({});
    });
    std::cout.rdbuf(kept);
    state.counters["result_nodes"] = static_cast<double>(nodes);
}

OwnedTree Search(Inspected& inspected, const std::vector<ConditionRow>& rows)
{
    return RunSearch(inspected.root, inspected.catalogue, KindSettings{}, nullptr,
                     [&](Filter& filter, AttributeTemplate& names, WindowHandle) {
                         return ApplySearchRows(rows, names, filter) ? 0 : 1;
                     });
}

void BM_SearchMatchingEveryNode(benchmark::State& state)
{
    Measure(state, "{ print }",
            [](Inspected& inspected) { return Search(inspected, {Row("File Name", Op::Containing, "")}); });
}
BENCHMARK(BM_SearchMatchingEveryNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SearchNameContaining(benchmark::State& state)
{
    Measure(state, "index($1, \"7\")",
            [](Inspected& inspected) { return Search(inspected, {Row("File Name", Op::Containing, "7")}); });
}
BENCHMARK(BM_SearchNameContaining)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_TwoLevelFilterRemovingEmptyFolders(benchmark::State& state)
{
    Measure(state, "$2 > 100 && index($1, \"7\")", [](Inspected& inspected) {
        FilterDialogRows rows;
        rows.Level1 = {Row("Size", Op::GreaterThan, "100")};
        rows.AddNextLevel = true;
        rows.CombinationOr = false;
        rows.Level2 = {Row("File Name", Op::Containing, "7")};
        DocumentFilterSlot slot(nullptr, [](Filter*) {});
        OwnedTree copy = RunDocumentFilter(inspected.root, inspected.catalogue, &slot, nullptr,
                                           [&](Filter& filter, AttributeTemplate& names, WindowHandle) {
                                               return ApplyFilterRows(rows, names, filter).empty() ? 1 : 0;
                                           });
        return copy;
    });
}
BENCHMARK(BM_TwoLevelFilterRemovingEmptyFolders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The pass a search result gets before its window opens (counts and sizes, tree paths, index
// tags), timed alone on the result of the search matching every node: it is not part of the
// searches above.
void BM_StatisticsOfTheSearchResult(benchmark::State& state)
{
    Inspected& inspected = TheInspected();
    if (inspected.root == nullptr) {
        state.SkipWithError("the inspection failed");
        return;
    }
    std::ostringstream discard;
    std::streambuf* kept = std::cout.rdbuf(discard.rdbuf());
    std::vector<double> walls, cpus;
    for (auto _ : state) {
        state.PauseTiming();
        OwnedPtr<InspectionResult> result =
            NewFileSystemInspectionResult(Search(inspected, {Row("File Name", Op::Containing, "")}).Release(),
                                          ResultOrigin::Search, ResultSettingsOf(*TheAnchor));
        discard.str({});
        state.ResumeTiming();
        const benchtools::Sample sample = benchtools::TimeOurs([&] { result->ComputeStatistics(); });
        walls.push_back(sample.wall);
        cpus.push_back(sample.cpu);
        state.PauseTiming();
        result.Reset();
        state.ResumeTiming();
    }
    std::cout.rdbuf(kept);
    const double nodes = static_cast<double>(inspected.root->CountDescendants(NodeKind::Leaf, false)
                                             + inspected.root->CountDescendants(NodeKind::Folder, false));
    const double wall = benchtools::Median(walls), cpu = benchtools::Median(cpus);
    state.counters["us_per_node"] = wall / nodes * 1e6;
    state.counters["cpu_us_per_node"] = cpu / nodes * 1e6;
    state.counters["ours_cpu_ms"] = cpu * 1000;
    state.counters["load_1m"] = benchtools::LoadAverage();
}
BENCHMARK(BM_StatisticsOfTheSearchResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
