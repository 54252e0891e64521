// Tools > Create Folder Structure as a user runs it on the session's tree (CommandSession.h): its
// dialog answered with an XML export of the tree (files shown, written once outside every timing)
// and an empty destination, the library recreating the tree's folders there, the result box.
// Beside it, mkdir -p of the same folders (find's list of the tree's folders, written beforehand,
// fed through xargs). Goal: ratio_to_mkdir at most 2.
#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/folderview/CreateFolderStructure.h"
#include "export/xml/XmlDataExporter.h"

#include <filesystem>

namespace {

using namespace commandbench;

struct Prepared {
    std::string xml = TheSession().WorkFile("structure.xml");
    std::string folders = TheSession().WorkFile("structure-folders.txt");
    std::string ours = TheSession().WorkFile("structure-ours");
    std::string theirs = TheSession().WorkFile("structure-mkdir");

    Prepared()
    {
        Session& session = TheSession();
        session.anchor->XmlExport.XmlFile = xml;
        session.anchor->AccessExport.AccessRight = 0;
        const std::string failed = RunScripted([&session] {
            ExportOptionsState options;
            XmlDataExporter exporter;
            return RunXmlExport(session.Document(), options, exporter);
        });
        if (!failed.empty()) {
            std::fprintf(stderr, "The XML export failed: %s\n", failed.c_str());
            std::abort();
        }
        // The program makes the inspected folder's own name below the destination, as mkdir -p does here.
        const std::filesystem::path tree = session.tree.tree;
        const std::string list = "cd " + Quoted(tree.parent_path().string()) + " && find "
            + Quoted(tree.filename().string()) + " -type d > " + Quoted(folders);
        if (std::system(list.c_str()) != 0)
            std::abort();
    }
};

double FoldersBelow(const std::string& folder)
{
    double folders = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        folders += entry.is_directory() ? 1 : 0;
    return folders;
}

void Empty(const std::string& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void BM_CommandCreateFolderStructure(benchmark::State& state)
{
    static const Prepared files;
    const CommandPair pair{"mkdir", [] { Empty(files.ours); },
                           [] {
                               TheSession().anchor->XmlExport.XmlFile = files.xml;
                               TheSession().anchor->Folders.StructureFolderName = files.ours;
                               return RunScripted([] { return RunCreateFolderStructure(TheExportSettings()); });
                           },
                           [] { Empty(files.theirs); },
                           "cd " + Quoted(files.theirs) + " && xargs -d '\\n' mkdir -p < " + Quoted(files.folders)};
    RunCommandPairs(state, pair);
    state.counters["folders"] = TheSession().tree.folders + 1;
    state.counters["folders_made"] = FoldersBelow(files.ours);
}
BENCHMARK(BM_CommandCreateFolderStructure)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
