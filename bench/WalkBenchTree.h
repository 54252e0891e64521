// The walk benchmarks' tree: 100,000 files in 5,000 folders, made once per process in the
// temporary folder and removed at exit, with an Anchor over its application folder and a user
// interface that keeps the run off the terminal.
#pragma once

#include "inspection/FolderInspection.h"
#include "model/InspectionResult.h"
#include "settings/Anchor.h"
#include "platform/fs/Path.h"
#include "shared/UserInterface.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace walkbench {

namespace stdfs = std::filesystem;

inline constexpr int TopFolders = 50;
inline constexpr int SubFoldersEach = 99; // 50 + 50 x 99 = 5,000 folders
inline constexpr int FilesPerFolder = 20; // 5,000 x 20 = 100,000 files
inline constexpr const char* Extensions[] = {".txt", ".doc", ".pdf", ".mp3", ".dat", ""};

// Nothing of the run reaches the terminal: the walk would report every folder.
class SilentUserInterface : public ConsoleUserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
    {
        return BoxAnswer::Ok;
    }
    void ReportMessage(std::string_view, const char*, int) override {}
};

inline void FillFolder(const stdfs::path& folder)
{
    stdfs::create_directories(folder);
    for (int i = 0; i < FilesPerFolder; ++i)
        std::ofstream(folder / ("file" + std::to_string(i) + Extensions[i % 6])) << std::string(i * 37 % 700, 'q');
}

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

inline const GeneratedTree& Tree()
{
    static const GeneratedTree tree;
    return tree;
}

inline std::unique_ptr<Anchor> MakeAnchor(const GeneratedTree& generated)
{
    const std::string app = generated.app.string();
    auto anchor = std::make_unique<Anchor>(platform::fs::JoinPath(app, "Setup.isf"), "DefaultSetup.txt", app,
                                           platform::fs::JoinPath(app, "Home"), platform::fs::JoinPath(app, "Work"),
                                           "Export.txt", "Import.txt", "Quiddex Folder View.htm", "DebugReport.txt",
                                           "ExceptionLog.txt", "Quiddex.hlp");
    anchor->InspectHomeFolder = false;
    anchor->TraversalMode = 2;
    anchor->ComputeMd5 = false;
    anchor->ComputeCrc = false;
    return anchor;
}

// The tree inspected once with the run kept silent, for the benchmarks that work on the result.
struct Inspected {
    SilentUserInterface silent;
    std::unique_ptr<Anchor> anchor;
    TreeNode* root = nullptr;
    AttributeTemplate* catalogue = nullptr;

    Inspected()
    {
        SetUserInterface(&silent);
        anchor = MakeAnchor(Tree());
        anchor->CurrentFolder = Tree().tree.string();
        FolderInspection inspection;
        root = anchor->PendingResult ? anchor->PendingResult->GetRoot() : nullptr;
        catalogue = root != nullptr ? root->GetAttributes()->GetTemplate() : nullptr;
    }
};

} // namespace walkbench
