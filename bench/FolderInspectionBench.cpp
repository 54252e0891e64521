// The folder walk on a generated tree of 100,000 files in 5,000 folders, without digests, beside
// `find` printing size, time and path of every entry of the same tree. The walk's counters give
// the heap kept per node of the result and the peak resident size of the process.
#include "settings/Anchor.h"
#include "inspection/FolderInspection.h"
#include "inspection/InspectionSettingsChoices.h"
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

namespace stdfs = std::filesystem;

constexpr int TopFolders = 50;
constexpr int SubFoldersEach = 99; // 50 + 50 x 99 = 5,000 folders
constexpr int FilesPerFolder = 20; // 5,000 x 20 = 100,000 files
constexpr const char* Extensions[] = {".txt", ".doc", ".pdf", ".mp3", ".dat", ""};

// Nothing of the run reaches the terminal: the walk would report every folder.
class SilentUserInterface : public ConsoleUserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
    {
        return BoxAnswer::Ok;
    }
    void ReportMessage(std::string_view, const char*, int) override {}
};

void FillFolder(const stdfs::path& folder)
{
    stdfs::create_directories(folder);
    for (int i = 0; i < FilesPerFolder; ++i)
        std::ofstream(folder / ("file" + std::to_string(i) + Extensions[i % 6])) << std::string(i * 37 % 700, 'q');
}

// The tree is made once per process in the temporary folder and removed at exit.
struct GeneratedTree {
    stdfs::path app;
    stdfs::path tree;
    GeneratedTree()
    {
        app = stdfs::temp_directory_path() / ("qdx-bench-" + std::to_string(::getpid()));
        tree = app / "Tree";
        stdfs::create_directories(app / "Home" / "Export");
        stdfs::create_directories(app / "Work");
        for (int top = 0; top < TopFolders; ++top) {
            const stdfs::path upper = tree / ("top" + std::to_string(top));
            FillFolder(upper);
            for (int sub = 0; sub < SubFoldersEach; ++sub)
                FillFolder(upper / ("sub" + std::to_string(sub)));
        }
    }
    ~GeneratedTree()
    {
        std::error_code ignored;
        stdfs::remove_all(app, ignored);
    }
};

const GeneratedTree& Tree()
{
    static const GeneratedTree tree;
    return tree;
}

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
    const std::string app = generated.app.string();
    Anchor anchor(platform::fs::JoinPath(app, "Setup.isf"), "DefaultSetup.txt", app,
                  platform::fs::JoinPath(app, "Home"), platform::fs::JoinPath(app, "Work"), "Export.txt",
                  "Import.txt", "Quiddex Folder View.htm", "DebugReport.txt", "ExceptionLog.txt", "Quiddex.hlp");
    anchor.InspectHomeFolder = false;
    anchor.TraversalMode = 2;
    anchor.ComputeMd5 = false;
    anchor.ComputeCrc = false;
    LastInspectionSettings = InspectionSettingsChoices{};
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
