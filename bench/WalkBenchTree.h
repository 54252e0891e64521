// The walk benchmarks' trees, each made once per process in the temporary folder and removed at
// exit: the generated tree of 100,000 files in 5,000 folders, a wide folder of 100,000 files and a
// tree 200 levels deep with 500 files on each level; with an Anchor over a tree's application
// folder, a user interface that keeps the run off the terminal and the node trace sent to
// /dev/null.
#pragma once

#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "settings/Anchor.h"
#include "platform/fs/Path.h"
#include "shared/log/TraceOutput.h"
#include "shared/boxes/UserInterface.h"

#include <cstdio>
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
inline constexpr int WideFiles = 100'000;
inline constexpr int DeepLevels = 200;
inline constexpr int FilesPerLevel = 500; // 200 x 500 = 100,000 files

// Nothing of the run reaches the terminal: the walk would report every folder.
class SilentUserInterface : public ConsoleUserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
    {
        return BoxAnswer::Ok;
    }
    void ReportMessage(std::string_view, const char*, int) override {}
};

inline void FillFolder(const stdfs::path& folder, int files = FilesPerFolder)
{
    stdfs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("file" + std::to_string(i) + Extensions[i % 6])) << std::string(i * 37 % 700, 'q');
}

enum class TreeShape { Generated, Wide, Deep };

struct GeneratedTree {
    stdfs::path app;
    stdfs::path tree;
    int nodes = 0; // folders and files, the inspected folder included
    explicit GeneratedTree(TreeShape shape = TreeShape::Generated)
    {
        app = stdfs::temp_directory_path()
            / ("qdx-bench-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(shape)));
        tree = app / "Tree";
        stdfs::create_directories(app / "Home" / "Export");
        stdfs::create_directories(app / "Work");
        switch (shape) {
        case TreeShape::Generated:
            for (int top = 0; top < TopFolders; ++top) {
                const stdfs::path upper = tree / ("top" + std::to_string(top));
                FillFolder(upper);
                for (int sub = 0; sub < SubFoldersEach; ++sub)
                    FillFolder(upper / ("sub" + std::to_string(sub)));
            }
            nodes = 1 + TopFolders * (1 + SubFoldersEach) * (1 + FilesPerFolder);
            break;
        case TreeShape::Wide:
            FillFolder(tree, WideFiles);
            nodes = 1 + WideFiles;
            break;
        case TreeShape::Deep: {
            stdfs::path level = tree;
            for (int depth = 0; depth < DeepLevels; ++depth) {
                level /= "level" + std::to_string(depth);
                FillFolder(level, FilesPerLevel);
            }
            nodes = 1 + DeepLevels * (1 + FilesPerLevel);
            break;
        }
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

inline const GeneratedTree& WideTree()
{
    static const GeneratedTree tree(TreeShape::Wide);
    return tree;
}

inline const GeneratedTree& DeepTree()
{
    static const GeneratedTree tree(TreeShape::Deep);
    return tree;
}

// The node trace goes to /dev/null while it lives.
class TraceToNull {
public:
    TraceToNull() : null_(std::fopen("/dev/null", "w")), previous_(SetTraceStream(null_)) {}
    ~TraceToNull()
    {
        SetTraceStream(previous_);
        if (null_)
            std::fclose(null_);
    }
    TraceToNull(const TraceToNull&) = delete;
    TraceToNull& operator=(const TraceToNull&) = delete;

private:
    std::FILE* null_;
    std::FILE* previous_;
};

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
