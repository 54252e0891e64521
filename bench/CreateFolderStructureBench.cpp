// Create Folder Structure as the user runs it: the XML export of the generated walk tree (its
// files included, as a user exports it), then the program recreating the tree's folders under an
// empty folder. Beside
// it, `mkdir -p` of the same folders (find's list of the tree's folders fed through xargs, the
// list written beforehand). Goal: ratio_to_mkdir at most 2.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/folderview/CreateFolderStructure.h"
#include "export/xml/XmlExporter.h"
#include "merrowbind/xml/ExportToXMLState.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace exportbench;

struct Prepared {
    const GeneratedTree& tree = TheSession(Tree()).tree;
    std::string xml = TheSession().WorkFile("structure.xml");
    std::string folders = TheSession().WorkFile("structure-folders.txt");
    std::string ours = TheSession().WorkFile("structure-ours");
    std::string theirs = TheSession().WorkFile("structure-mkdir");

    Prepared()
    {
        Session& session = TheSession();
        session.anchor->XmlFile = xml;
        session.anchor->AccessRight = 0;
        session.anchor->BrowserIsVersion6 = true;
        session.anchor->ShowFilesInXml = true;
        XmlExporter exporter(session.Document(), TheExportSettings());
        if (!exporter.Run(nullptr, "")) {
            std::fprintf(stderr, "The XML export failed\n");
            std::abort();
        }
        // The program makes the inspected folder's own name below the destination, as mkdir -p does here.
        const std::string list = "cd " + Quoted(tree.tree.parent_path().string()) + " && find "
            + Quoted(tree.tree.filename().string()) + " -type d > " + Quoted(folders);
        if (std::system(list.c_str()) != 0)
            std::abort();
    }
};

const Prepared& Files()
{
    static const Prepared prepared;
    return prepared;
}

void Empty(const std::string& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void BM_CreateFolderStructure(benchmark::State& state)
{
    const Prepared& files = Files();
    RunPair(state, "mkdir",
            {[&files] { Empty(files.ours); },
             [&files] {
                 TheSession().anchor->XmlFile = files.xml;
                 TheSession().anchor->StructureFolderName = files.ours;
                 FolderStructureCreator creator;
                 if (const int32_t status = creator.Run(); status != 0) {
                     std::fprintf(stderr, "Create Folder Structure ended with %d: %s\n", status,
                                  merrowbind::xml::State().ErrorMessage.c_str());
                     std::abort();
                 }
             },
             [&files] { Empty(files.theirs); },
             "cd " + Quoted(files.theirs) + " && xargs -d '\\n' mkdir -p < " + Quoted(files.folders)});
}
BENCHMARK(BM_CreateFolderStructure)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
