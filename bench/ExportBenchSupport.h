// What the export and import benchmarks share: the tree a user inspected, inspected once with the
// attributes a user picks for an export, the export library's classes registered, the export
// options answered, and our runs beside a tool's with the peak resident size of ours.
#pragma once

#include "MachineReadings.h"
#include "ToolTiming.h"
#include "WalkBenchTree.h"

#include "export/frame/ExportCommandFrame.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "merrowbind/xml/ClsExportToXML.h"
#include "model/attributes/PropertyIds.h"
#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/office/excel/ExcelAutomation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace exportbench {

using namespace walkbench;

// The tree a user inspected when the exports were timed: 100,000 files in 5,000 folders of chains
// up to 61 levels deep.
inline const GeneratedTree& BenchTree()
{
    return ScriptLikeTree();
}

// The columns a user picks for an export: name, type, location, size, dates and a few office
// properties.
inline constexpr int32_t UserColumns[] = {
    FILE_NAME,        FILE_TYPE,        FILE_LOCATION, FILE_SIZE, FILE_CREATE_DATE,
    FILE_MODIFY_DATE, FILE_ACCESS_DATE, TITLE,         SUBJECT,   AUTHOR};

// Answers the export's options dialog with Export: the bench has put its choices in the Anchor.
class ExportAnswer : public ExportOptionsAsker {
public:
    ExportAnswer() : previous_(SetExportOptionsAsker(this)) {}
    ~ExportAnswer() override { SetExportOptionsAsker(previous_); }
    ExportAnswer(const ExportAnswer&) = delete;
    ExportAnswer& operator=(const ExportAnswer&) = delete;
    bool AskExportOptions(ExportKind, const ExportDocument&, ExportOptionsState&) override { return true; }

private:
    ExportOptionsAsker* previous_;
};

// The walk tree inspected once, with the user's columns chosen and the program's classes
// registered as the running program has them.
struct Session {
    const GeneratedTree& tree;
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    TraceToNull trace;
    std::unique_ptr<Anchor> anchor = MakeAnchor(tree);
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    platform::com::BuiltInClassRegistration xml =
        platform::com::RegisterBuiltInClass(merrowbind::xml::ExportToXMLServerClass());
    platform::com::BuiltInClassRegistration database =
        platform::com::RegisterBuiltInClass(merrowbind::database::ExportAppendServerClass());
    ExportAnswer answer;
    std::unique_ptr<InspectionResult> result;
    AttributeTemplate* catalogue = nullptr;

    explicit Session(const GeneratedTree& inspected) : tree(inspected)
    {
        platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
        platform::com::CoInitialize(nullptr);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   tree.app / "Home" / "Export" / "ExportFieldMaster_XML.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt",
                                   tree.app / "Home" / "Export" / "ExportMaster.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        anchor->Inspection.CurrentFolder = tree.tree.string();
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        result.reset(anchor->PendingResult.Release());
        catalogue = result->GetRoot()->GetAttributes()->GetTemplate();
        catalogue->ClearSelected();
        for (const int32_t id : UserColumns)
            catalogue->AppendSelected(id);
        anchor->InspectionKind = InspectionKinds::FileSystem;
        anchor->AccessExport.AccessRight = 0;
        anchor->AccessExport.ViewAfterExport = false;
    }
    ~Session()
    {
        anchor->PendingResult.Reset();
        result.reset();
        anchor.reset();
        platform::com::CoUninitialize();
        SetUserInterface(previous);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ExportDocument Document() const
    {
        return ExportDocument{InspectionKinds::FileSystem, catalogue, result.get(), nullptr};
    }
    std::string WorkFile(const std::string& name) const { return (tree.app / "Work" / name).string(); }
};

// The process's session; its first call chooses the tree. It is never destroyed: its Anchor would
// save the setup file while the exit tears down, after statics the save uses are gone. The tree's
// own folder is still removed at exit.
inline Session& TheSession(const GeneratedTree& tree = BenchTree())
{
    static Session& session = *std::make_unique<Session>(tree).release();
    return session;
}

// The peak resident size from here on: the kernel's high-water mark is reset (Linux 4.0 on).
inline void ResetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A size line of /proc/self/status in kB: "VmHWM:" (the peak) or "VmRSS:" (now).
inline double StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size()));
    return 0;
}

// Our run and the tool's in turn, `runs` times each (QDX_BENCH_RUNS overrides), each side's
// preparation outside its time. The counters are the medians, named as the walk benches name
// theirs (ratio_to_<tool> is ours over the tool's wall time, below 1 is faster), with the peak
// resident size of our runs beside what the process held before them (the inspected tree), and
// the difference per node.
struct Pair {
    std::function<void()> prepareOurs, ours, prepareTheirs;
    std::string theirs;
};

inline void RunPair(benchmark::State& state, const std::string& tool, const Pair& pair, int runs = 3)
{
    if (const char* wanted = std::getenv("QDX_BENCH_RUNS"))
        runs = std::max(1, std::atoi(wanted));
    std::vector<double> ours, oursCpu, theirs, theirsCpu;
    double peak = 0, before = 0;
    for (auto _ : state)
        for (int run = 0; run < runs; ++run) {
            if (pair.prepareOurs)
                pair.prepareOurs();
            ResetPeakRss();
            before = std::max(before, StatusKb("VmRSS:"));
            const benchtools::Sample sample = benchtools::TimeOurs(pair.ours);
            ours.push_back(sample.wall);
            oursCpu.push_back(sample.cpu);
            peak = std::max(peak, StatusKb("VmHWM:"));
            if (pair.prepareTheirs)
                pair.prepareTheirs();
            const std::optional<benchtools::Sample> toolSample = benchtools::RunCommand(pair.theirs);
            if (!toolSample) {
                state.SkipWithError((tool + " failed").c_str());
                return;
            }
            theirs.push_back(toolSample->wall);
            theirsCpu.push_back(toolSample->cpu);
        }
    const double wall = benchtools::Median(ours), toolWall = benchtools::Median(theirs);
    const double cpu = benchtools::Median(oursCpu), toolCpu = benchtools::Median(theirsCpu);
    state.counters["ours_ms"] = wall * 1000;
    state.counters["ours_cpu_ms"] = cpu * 1000;
    state.counters[tool + "_ms"] = toolWall * 1000;
    state.counters[tool + "_cpu_ms"] = toolCpu * 1000;
    state.counters["ratio_to_" + tool] = toolWall > 0 ? wall / toolWall : 0;
    state.counters["cpu_ratio_to_" + tool] = toolCpu > 0 ? cpu / toolCpu : 0;
    state.counters["peak_rss_kb"] = peak;
    state.counters["rss_before_kb"] = before;
    // What our run adds to the process at its peak, per node of the tree: the heap the export
    // holds at once, as the resident high-water mark shows it.
    state.counters["heap_bytes_per_node"] = std::max(0.0, peak - before) * 1024 / TheSession().tree.nodes;
    state.counters["load_1m"] = benchtools::LoadAverage();
}

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace exportbench
