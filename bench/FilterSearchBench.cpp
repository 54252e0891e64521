// Search and filter over the walk benchmark's tree, inspected once, beside
// `find TREE -iname '*7*' -size +1k` on the same tree: each run prints its time as a ratio to
// find's (x_find).
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "operations/filter/FilterCommand.h"
#include "operations/filter/FilterDialogLogic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

using namespace walkbench;
namespace Op = ConditionOperator;

// The inspected tree, kept for the whole process.
Inspected& TheInspected()
{
    static Inspected inspected;
    return inspected;
}

const std::string FindCommand()
{
    return "find '" + Tree().tree.string() + "' -iname '*7*' -size +1k > /dev/null";
}

double FindSeconds()
{
    static const double seconds = [] {
        constexpr int runs = 3;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            if (std::system(FindCommand().c_str()) != 0)
                return 0.0;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }();
    return seconds;
}

ConditionRow Row(const char* field, int32_t code, const char* low)
{
    const AttributeTemplateNode* node = TheInspected().catalogue->FindByDisplayName(field);
    return {field, node->GetDefinition().GetId(), "", low, "", code};
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the flow per iteration with its standard-output trace kept off the terminal. The time is
// the flow's and its result's teardown, which the user pays when the window closes; counting the
// result's nodes and emptying the trace are the bench's own and stay out of it.
template <typename Flow>
void Measure(benchmark::State& state, Flow flow)
{
    Inspected& inspected = TheInspected();
    if (inspected.root == nullptr) {
        state.SkipWithError("the inspection failed");
        return;
    }
    std::ostringstream discard;
    std::streambuf* kept = std::cout.rdbuf(discard.rdbuf());
    double seconds = 0;
    int64_t nodes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        OwnedTree result = flow(inspected);
        double iteration = SecondsSince(start);
        nodes = result
            ? result->CountDescendants(NodeKind::Leaf, false) + result->CountDescendants(NodeKind::Folder, false)
            : 0;
        discard.str({});
        start = std::chrono::steady_clock::now();
        result = OwnedTree();
        iteration += SecondsSince(start);
        state.SetIterationTime(iteration);
        seconds += iteration;
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    std::cout.rdbuf(kept);
    state.counters["result_nodes"] = static_cast<double>(nodes);
    state.counters["x_find"] = FindSeconds() > 0 ? perRun / FindSeconds() : 0;
}

OwnedTree Search(Inspected& inspected, const std::vector<ConditionRow>& rows)
{
    return RunSearch(inspected.root, inspected.catalogue, nullptr,
                     [&](Filter& filter, AttributeTemplate& names, WindowHandle) {
                         return ApplySearchRows(rows, names, filter) ? 0 : 1;
                     });
}

void BM_SearchMatchingEveryNode(benchmark::State& state)
{
    Measure(state, [](Inspected& inspected) { return Search(inspected, {Row("File Name", Op::Containing, "")}); });
}
BENCHMARK(BM_SearchMatchingEveryNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SearchNameContaining(benchmark::State& state)
{
    Measure(state, [](Inspected& inspected) { return Search(inspected, {Row("File Name", Op::Containing, "7")}); });
}
BENCHMARK(BM_SearchNameContaining)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_TwoLevelFilterRemovingEmptyFolders(benchmark::State& state)
{
    Measure(state, [](Inspected& inspected) {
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
BENCHMARK(BM_TwoLevelFilterRemovingEmptyFolders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OwnedPtr<InspectionResult> result = NewFileSystemInspectionResult(
            Search(inspected, {Row("File Name", Op::Containing, "")}).Release(), ResultOrigin::Search);
        discard.str({});
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        result->ComputeStatistics();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        result.Reset();
        state.ResumeTiming();
    }
    std::cout.rdbuf(kept);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["x_find"] = FindSeconds() > 0 ? perRun / FindSeconds() : 0;
}
BENCHMARK(BM_StatisticsOfTheSearchResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FindNameAndSize(benchmark::State& state)
{
    for (auto _ : state) {
        if (std::system(FindCommand().c_str()) != 0)
            state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_FindNameAndSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
