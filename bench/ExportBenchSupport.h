// What the export and import benchmarks share: the walk tree inspected once with the attributes a
// user picks for an export, the export library's classes registered, the export options answered,
// the peak resident size of one run, and our time beside a tool's as medians of interleaved runs
// with the machine's load.
#pragma once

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
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace exportbench {

using namespace walkbench;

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
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    TraceToNull trace;
    std::unique_ptr<Anchor> anchor = MakeAnchor(Tree());
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    platform::com::BuiltInClassRegistration xml =
        platform::com::RegisterBuiltInClass(merrowbind::xml::ExportToXMLServerClass());
    platform::com::BuiltInClassRegistration database =
        platform::com::RegisterBuiltInClass(merrowbind::database::ExportAppendServerClass());
    ExportAnswer answer;
    std::unique_ptr<InspectionResult> result;
    AttributeTemplate* catalogue = nullptr;

    Session()
    {
        platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
        platform::com::CoInitialize(nullptr);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   Tree().app / "Home" / "Export" / "ExportFieldMaster_XML.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt",
                                   Tree().app / "Home" / "Export" / "ExportMaster.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        anchor->CurrentFolder = Tree().tree.string();
        {
            FolderInspection inspection;
        }
        result.reset(anchor->PendingResult.Release());
        catalogue = result->GetRoot()->GetAttributes()->GetTemplate();
        catalogue->ClearSelected();
        for (const int32_t id : UserColumns)
            catalogue->AppendSelected(id);
        anchor->InspectionKind = DocumentKind::FileSystem;
        anchor->AccessRight = 0;
        anchor->ViewAfterExport = false;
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
        return ExportDocument{DocumentKind::FileSystem, catalogue, result.get(), nullptr};
    }
    std::string WorkFile(const std::string& name) const { return (Tree().app / "Work" / name).string(); }
};

inline Session& TheSession()
{
    static Session session;
    return session;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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

inline double LoadAverage()
{
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : 0;
}

// Our run and the tool's, `runs` times each in turn, each before-step outside the time; the
// shell command's time includes its process. Counters: ours, theirs, the ratio (ours over
// theirs, below 1 is faster), the peak resident size of our runs beside the size held before
// them (the inspected tree) and the load.
struct Pair {
    std::function<void()> prepareOurs, ours, prepareTheirs;
    std::string theirs;
};

// QDX_BENCH_RUNS sets the number of runs of each side (3 unless set).
inline void RunPair(benchmark::State& state, const std::string& tool, const Pair& pair, int runs = 3)
{
    if (const char* wanted = std::getenv("QDX_BENCH_RUNS"))
        runs = std::max(1, std::atoi(wanted));
    std::vector<double> ours, theirs;
    double peak = 0, before = 0;
    const double loadBefore = LoadAverage();
    for (auto _ : state)
        for (int run = 0; run < runs; ++run) {
            if (pair.prepareOurs)
                pair.prepareOurs();
            ResetPeakRss();
            before = std::max(before, StatusKb("VmRSS:"));
            auto start = std::chrono::steady_clock::now();
            pair.ours();
            ours.push_back(SecondsSince(start));
            peak = std::max(peak, StatusKb("VmHWM:"));
            if (pair.prepareTheirs)
                pair.prepareTheirs();
            start = std::chrono::steady_clock::now();
            if (std::system(pair.theirs.c_str()) != 0) {
                state.SkipWithError((tool + " failed").c_str());
                return;
            }
            theirs.push_back(SecondsSince(start));
        }
    const double our = Median(ours), their = Median(theirs);
    state.counters["ours_s"] = our;
    state.counters[tool + "_s"] = their;
    state.counters["ratio_to_" + tool] = their > 0 ? our / their : 0;
    state.counters["peak_rss_kb"] = peak;
    state.counters["rss_before_kb"] = before;
    state.counters["load"] = (loadBefore + LoadAverage()) / 2;
}

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace exportbench
