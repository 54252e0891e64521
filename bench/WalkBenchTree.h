// The walk benchmarks' trees, each made once per process in the temporary folder and removed at
// exit, one of every shape a user's disk has, so that a regression on any shows: the generated
// tree of 100,000 files in 5,000 folders with a few real office, PDF and mp3 files among the plain
// ones; a wide folder of 100,000 files; a tree 200 levels deep with 500 files on each level;
// 100,000 files of 200-character names under folders of such names; and a tree as a script makes
// it, 100,000 files in 5,000 folders of chains 1 to 61 levels deep, names and sizes of every
// length. With an Anchor over a tree's application folder, a user interface that keeps the run
// off the terminal and the node trace sent to /dev/null.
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
#include <random>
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
inline constexpr int LongNameLength = 200;
inline constexpr int LongTopFolders = 100;
inline constexpr int LongLevels = 10;       // 100 chains of 10 folders, paths near 2,200 characters
inline constexpr int LongFilesEach = 100;   // 1,000 x 100 = 100,000 files
inline constexpr int ScriptFolders = 5'000; // 20 files each: 100,000 files
inline constexpr int ScriptDeepest = 61;
// Real files of the test fixtures, copied into each top folder of the generated tree.
inline constexpr const char* RealFiles[] = {
    "word/foreign.docx", "storage/report.doc", "storage/budget.xls", "office/excel/seed-openpyxl.xlsx",
    "pdf/letter.pdf",    "pdf/unicode.pdf",    "media/tone.mp3",     "media/v24.mp3"};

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
        std::ofstream(folder / ("file" + std::to_string(i) + Extensions[i % 6]))
            << std::string(static_cast<std::size_t>(i * 37 % 700), 'q');
}

// A name of `length` characters that starts with `stem`, padded with a readable filler.
inline std::string LongName(const std::string& stem, std::size_t length)
{
    std::string name = stem;
    while (name.size() < length)
        name += " and more of the name";
    name.resize(length);
    return name;
}

inline void FillLongNamedFolder(const stdfs::path& folder)
{
    stdfs::create_directories(folder);
    for (int i = 0; i < LongFilesEach; ++i)
        std::ofstream(folder / (LongName("file" + std::to_string(i), LongNameLength - 4) + Extensions[i % 5]))
            << std::string(static_cast<std::size_t>(i * 37 % 700), 'q');
}

// Chains of folders 1 to 61 levels deep, one after the other under the tree, until there are
// 5,000 folders; names of 2 to 70 characters, sizes up to 64 KB. Returns the nodes made.
inline int FillScriptTree(const stdfs::path& tree)
{
    std::mt19937 random(61);
    int folders = 0;
    int files = 0;
    for (int chain = 0; folders < ScriptFolders; ++chain) {
        stdfs::path folder = tree;
        for (int depth = 0; depth <= chain % ScriptDeepest && folders < ScriptFolders; ++depth, ++folders) {
            const std::string stem = "d" + std::to_string(folders) + "_";
            folder /= LongName(stem, stem.size() + random() % 30);
            stdfs::create_directories(folder);
            for (int i = 0; i < 20; ++i, ++files) {
                const std::string fileStem = "f" + std::to_string(files) + "_";
                std::ofstream(folder / (LongName(fileStem, fileStem.size() + random() % 60) + Extensions[random() % 6]))
                    << std::string(random() % 32 == 0 ? random() % 65'536 : random() % 1'500, 's');
            }
        }
    }
    return 1 + folders + files;
}

// The fixtures copied into each top folder of the generated tree; the nodes added.
inline int CopyRealFiles(const stdfs::path& tree)
{
    int copied = 0;
    for (int top = 0; top < TopFolders; ++top)
        for (const char* file : RealFiles) {
            const stdfs::path source = stdfs::path(QDX_FIXTURES) / file;
            stdfs::copy_file(source, tree / ("top" + std::to_string(top)) / ("real-" + source.filename().string()));
            ++copied;
        }
    return copied;
}

enum class TreeShape { Generated, Wide, Deep, LongNames, ScriptLike };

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
            nodes = 1 + TopFolders * (1 + SubFoldersEach) * (1 + FilesPerFolder) + CopyRealFiles(tree);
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
        case TreeShape::LongNames:
            for (int top = 0; top < LongTopFolders; ++top) {
                stdfs::path folder = tree;
                for (int level = 0; level < LongLevels; ++level) {
                    folder /= LongName("folder" + std::to_string(top) + "-" + std::to_string(level), LongNameLength);
                    FillLongNamedFolder(folder);
                }
            }
            nodes = 1 + LongTopFolders * LongLevels * (1 + LongFilesEach);
            break;
        case TreeShape::ScriptLike: nodes = FillScriptTree(tree); break;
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

inline const GeneratedTree& LongNamesTree()
{
    static const GeneratedTree tree(TreeShape::LongNames);
    return tree;
}

inline const GeneratedTree& ScriptLikeTree()
{
    static const GeneratedTree tree(TreeShape::ScriptLike);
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
    anchor->Inspection.InspectHomeFolder = false;
    anchor->Inspection.TraversalMode = 2;
    anchor->Inspection.ComputeMd5 = false;
    anchor->Inspection.ComputeCrc = false;
    return anchor;
}

// The tree inspected once with the run kept silent, for the benchmarks that work on the result:
// the trace of the walk and of the work on its result goes to /dev/null while it lives.
struct Inspected {
    TraceToNull trace;
    SilentUserInterface silent;
    std::unique_ptr<Anchor> anchor;
    TreeNode* root = nullptr;
    AttributeTemplate* catalogue = nullptr;

    Inspected()
    {
        SetUserInterface(&silent);
        anchor = MakeAnchor(Tree());
        anchor->Inspection.CurrentFolder = Tree().tree.string();
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        root = anchor->PendingResult ? anchor->PendingResult->GetRoot() : nullptr;
        catalogue = root != nullptr ? root->GetAttributes()->GetTemplate() : nullptr;
    }
};

} // namespace walkbench
