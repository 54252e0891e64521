// The walk benchmarks' trees, each made once per process in the temporary folder and removed at
// exit, one of every shape a user's disk has, so that a regression on any shows: the generated
// tree of 100,000 files in 5,000 folders with a few real office, PDF and mp3 files among the plain
// ones; a wide folder of 100,000 files; a tree 200 levels deep with 500 files on each level;
// 100,000 files of 200-character names under folders of such names; and a tree as a script makes
// it, 100,000 files in 5,000 folders of chains 1 to 61 levels deep, names and sizes of every
// length. Beside them the trees the walk is measured on against fd and find: plain trees of small
// files (105,000, and 1.1 million or QDX_BENCH_LARGE_FILES), and a tree of real documents: copies
// of /usr/share and /usr/include with 5,000 documents, PDFs and media files of several producers
// under many names, a folder of links to files and a few large files. With an Anchor over a
// tree's application folder, a user interface that keeps the run off the terminal and the node
// trace sent to /dev/null.
#pragma once

#include "TraceToNull.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "settings/Anchor.h"
#include "platform/fs/Path.h"
#include "shared/log/TraceOutput.h"
#include "shared/boxes/UserInterface.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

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

inline constexpr const char* PlainExtensions[] = {".txt", ".c", ".h", ".html", ".json", ""};
inline constexpr int PlainFiles = 105'000;
inline constexpr int LargePlainFiles = 1'100'000;
inline constexpr int PlainFilesPerFolder = 20;
inline constexpr int PlainFoldersEach = 100; // folders of files under each top folder
inline constexpr int DocumentCopies = 5'000;
inline constexpr int DocumentsPerFolder = 50;
inline constexpr int LinkCount = 861;
// Large files of the documents tree, in MiB.
inline constexpr int LargeFileMiB[] = {23, 41, 58, 76, 97, 117};
// Documents of the fixtures and of this machine, each copied under many names into the documents
// tree: Word, Excel and PowerPoint files of several producers, PDFs of hand, qpdf, pdfTeX, Quartz
// and StarOffice, MPEG audio and Windows Media files.
inline constexpr const char* DocumentFixtures[] = {"word/foreign.docx",
                                                   "office/excel/seed-openpyxl.xlsx",
                                                   "storage/report.doc",
                                                   "storage/budget.xls",
                                                   "storage/slides.ppt",
                                                   "storage/TestRobert_Flaherty.doc",
                                                   "storage/version4.doc",
                                                   "storage/unicode-1200.doc",
                                                   "storage/cyrillic-cp1251.doc",
                                                   "storage/NoGutsRecords.xls",
                                                   "pdf/letter.pdf",
                                                   "pdf/unicode.pdf",
                                                   "pdf/a4-noinfo.pdf",
                                                   "pdf/zones.pdf",
                                                   "pdf/truncated.pdf",
                                                   "media/tone.mp3",
                                                   "media/v24.mp3",
                                                   "media/tone.wma",
                                                   "media/tiny.wmv"};
inline constexpr const char* MachinePdfs[] = {"/usr/share/doc/libtasn1-doc/libtasn1.pdf",
                                              "/usr/share/doc/libimage-exiftool-perl/html/MIE1.1-20070121.pdf",
                                              "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
                                              "/usr/lib/libreoffice/share/xpdfimport/xpdfimport_err.pdf"};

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

// Plain small files, 20 to a folder, 100 folders to a top folder; the nodes made.
inline int FillPlainTree(const stdfs::path& tree, int files)
{
    int folders = 0;
    int tops = 0;
    for (int made = 0; made < files; ++folders) {
        if (folders % PlainFoldersEach == 0)
            ++tops;
        const stdfs::path folder = tree / ("t" + std::to_string(folders / PlainFoldersEach))
            / ("s" + std::to_string(folders % PlainFoldersEach));
        stdfs::create_directories(folder);
        for (int i = 0; i < PlainFilesPerFolder && made < files; ++i, ++made)
            std::ofstream(folder / ("file" + std::to_string(i) + PlainExtensions[i % 6]))
                << std::string(static_cast<std::size_t>(made * 37 % 700), 'p');
    }
    return 1 + tops + folders + files;
}

inline std::string Quoted(const stdfs::path& path)
{
    std::string quoted = "'";
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The documents: the fixtures and this machine's PDFs, with qpdf's rewrites of those (object
// streams, linearized), copied in turn under many names.
inline std::vector<stdfs::path> DocumentSources(const stdfs::path& scratch)
{
    std::vector<stdfs::path> sources;
    for (const char* fixture : DocumentFixtures)
        sources.push_back(stdfs::path(QDX_FIXTURES) / fixture);
    stdfs::create_directories(scratch);
    for (const char* pdf : MachinePdfs)
        if (stdfs::exists(pdf)) {
            sources.emplace_back(pdf);
            const stdfs::path packed = scratch / ("packed-" + stdfs::path(pdf).filename().string());
            std::system(("qpdf --object-streams=generate --linearize " + Quoted(pdf) + " " + Quoted(packed)
                         + " > /dev/null 2>&1")
                            .c_str());
            if (stdfs::exists(packed))
                sources.push_back(packed);
        }
    return sources;
}

// Random bytes, so that no file system or cache makes less of them.
inline void WriteRandomFile(const stdfs::path& path, std::size_t mebibytes, std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    std::vector<std::uint64_t> block(1 << 17);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < mebibytes; ++written) {
        for (std::uint64_t& word : block)
            word = generator();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
}

// Every entry below the tree, the tree itself with them.
inline int CountNodes(const stdfs::path& tree)
{
    int nodes = 1;
    for (auto it = stdfs::recursive_directory_iterator(tree); it != stdfs::recursive_directory_iterator(); ++it)
        ++nodes;
    return nodes;
}

// The copies of /usr/share and /usr/include, the documents, the large files and a folder of
// links: to the large files and to documents and files of the copies; the nodes made.
inline int FillDocumentsTree(const stdfs::path& tree, const stdfs::path& scratch)
{
    stdfs::create_directories(tree);
    if (std::system(
            ("cp -a /usr/share " + Quoted(tree / "share") + " && cp -a /usr/include " + Quoted(tree / "include"))
                .c_str())
        != 0)
        throw std::runtime_error("the copies of /usr/share and /usr/include failed");
    const std::vector<stdfs::path> sources = DocumentSources(scratch);
    std::vector<stdfs::path> targets;
    for (int i = 0; i < DocumentCopies; ++i) {
        const stdfs::path& source = sources[static_cast<std::size_t>(i) % sources.size()];
        const stdfs::path folder = tree / "documents" / ("set" + std::to_string(i / DocumentsPerFolder));
        stdfs::create_directories(folder);
        const stdfs::path copy =
            folder / (source.stem().string() + "-" + std::to_string(i) + source.extension().string());
        stdfs::copy_file(source, copy);
        targets.push_back(copy);
    }
    stdfs::create_directories(tree / "large");
    std::vector<stdfs::path> large;
    for (std::size_t i = 0; i < std::size(LargeFileMiB); ++i) {
        large.push_back(tree / "large" / ("recording" + std::to_string(i) + ".dat"));
        WriteRandomFile(large.back(), static_cast<std::size_t>(LargeFileMiB[i]), 60 + i);
    }
    // Links in one folder: to every large file and to files of the copies and the documents.
    std::vector<stdfs::path> copied;
    for (const auto& entry : stdfs::recursive_directory_iterator(tree / "share"))
        if (entry.is_regular_file() && !entry.is_symlink() && entry.file_size() > 64 * 1024)
            copied.push_back(entry.path());
    stdfs::create_directories(tree / "links");
    for (int i = 0; i < LinkCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const stdfs::path& target = at < large.size() ? large[at]
            : i % 2 == 0                              ? copied[(at * 7) % copied.size()]
                                                      : targets[(at * 13) % targets.size()];
        stdfs::create_symlink(target, tree / "links" / ("l" + std::to_string(i) + "-" + target.filename().string()));
    }
    return CountNodes(tree);
}

enum class TreeShape { Generated, Wide, Deep, LongNames, ScriptLike, Plain, LargePlain, Documents };

// The files of the large plain tree: QDX_BENCH_LARGE_FILES where it is set.
inline int LargePlainFileCount()
{
    const char* set = std::getenv("QDX_BENCH_LARGE_FILES");
    return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : LargePlainFiles;
}

// Makes a tree of `shape` at `tree`; the nodes made.
inline int MakeTree(TreeShape shape, const stdfs::path& tree, const stdfs::path& scratch)
{
    switch (shape) {
    case TreeShape::Generated:
        for (int top = 0; top < TopFolders; ++top) {
            const stdfs::path upper = tree / ("top" + std::to_string(top));
            FillFolder(upper);
            for (int sub = 0; sub < SubFoldersEach; ++sub)
                FillFolder(upper / ("sub" + std::to_string(sub)));
        }
        return 1 + TopFolders * (1 + SubFoldersEach) * (1 + FilesPerFolder) + CopyRealFiles(tree);
    case TreeShape::Wide: FillFolder(tree, WideFiles); return 1 + WideFiles;
    case TreeShape::Deep: {
        stdfs::path level = tree;
        for (int depth = 0; depth < DeepLevels; ++depth) {
            level /= "level" + std::to_string(depth);
            FillFolder(level, FilesPerLevel);
        }
        return 1 + DeepLevels * (1 + FilesPerLevel);
    }
    case TreeShape::LongNames:
        for (int top = 0; top < LongTopFolders; ++top) {
            stdfs::path folder = tree;
            for (int level = 0; level < LongLevels; ++level) {
                folder /= LongName("folder" + std::to_string(top) + "-" + std::to_string(level), LongNameLength);
                FillLongNamedFolder(folder);
            }
        }
        return 1 + LongTopFolders * LongLevels * (1 + LongFilesEach);
    case TreeShape::ScriptLike: return FillScriptTree(tree);
    case TreeShape::Plain: return FillPlainTree(tree, PlainFiles);
    case TreeShape::LargePlain: return FillPlainTree(tree, LargePlainFileCount());
    case TreeShape::Documents: return FillDocumentsTree(tree, scratch);
    }
    return 0;
}

// The folder QDX_BENCH_TREES names keeps the trees made, so that runs in processes of their own
// walk one tree instead of each making it again; empty where it is not set.
inline stdfs::path KeptTreesFolder()
{
    const char* set = std::getenv("QDX_BENCH_TREES");
    return set != nullptr ? stdfs::path(set) : stdfs::path();
}

struct GeneratedTree {
    stdfs::path app;
    stdfs::path tree;
    int nodes = 0; // folders and files, the inspected folder included
    explicit GeneratedTree(TreeShape shape = TreeShape::Generated)
    {
        app = stdfs::temp_directory_path()
            / ("qdx-bench-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(shape)));
        stdfs::create_directories(app / "Home" / "Export");
        stdfs::create_directories(app / "Work");
        const stdfs::path kept = KeptTreesFolder();
        if (kept.empty()) {
            tree = app / "Tree";
            nodes = MakeTree(shape, tree, app / "Scratch");
            return;
        }
        const stdfs::path home = kept / KeptName(shape);
        tree = home / "Tree";
        std::ifstream made(home / "nodes");
        if (made >> nodes && nodes > 0)
            return;
        std::error_code ignored;
        stdfs::remove_all(home, ignored);
        nodes = MakeTree(shape, tree, home / "Scratch");
        std::ofstream(home / "nodes") << nodes; // written last: a tree cut short is made again
    }
    ~GeneratedTree()
    {
        std::error_code ignored;
        stdfs::remove_all(app, ignored);
    }

private:
    static std::string KeptName(TreeShape shape)
    {
        const std::string name = "tree" + std::to_string(static_cast<int>(shape));
        return shape == TreeShape::LargePlain ? name + "-" + std::to_string(LargePlainFileCount()) : name;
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

inline const GeneratedTree& PlainTree()
{
    static const GeneratedTree tree(TreeShape::Plain);
    return tree;
}

inline const GeneratedTree& LargePlainTree()
{
    static const GeneratedTree tree(TreeShape::LargePlain);
    return tree;
}

inline const GeneratedTree& DocumentsTree()
{
    static const GeneratedTree tree(TreeShape::Documents);
    return tree;
}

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
