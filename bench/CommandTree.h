// The tree the command benches inspect, made on disk once per process in the temporary folder and
// removed at exit: files in folders of 20, the folders in chains 1 to 61 levels deep one after the
// other, names of 2 to 90 characters and sizes up to 64 KB, as a user's disk holds them; in every
// 50th folder some of the files are copies of the test fixtures' office documents, PDFs and media
// files, so the kinds read their properties. QDX_BENCH_FILES sets the number of files (100,000 by
// default: 5,000 folders) for a quick run.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace commandbench {

namespace stdfs = std::filesystem;

inline constexpr int DefaultFiles = 100'000;
inline constexpr int FilesPerFolder = 20;
inline constexpr int Deepest = 61;
inline constexpr int RealFileEvery = 50; // folders
inline constexpr const char* Extensions[] = {".txt", ".doc", ".pdf", ".mp3", ".dat", ""};
inline constexpr const char* RealFiles[] = {
    "word/foreign.docx",  "storage/report.doc", "storage/TestRobert_Flaherty.doc",
    "storage/budget.xls", "storage/slides.ppt", "office/excel/seed-openpyxl.xlsx",
    "pdf/letter.pdf",     "pdf/unicode.pdf",    "media/tone.mp3",
    "media/v24.mp3",      "media/tone.wma",     "media/tiny.wmv"};

// The number of files asked for: QDX_BENCH_FILES, at least one folder's worth.
inline int FilesWanted()
{
    const char* wanted = std::getenv("QDX_BENCH_FILES");
    return wanted ? std::max(FilesPerFolder, std::atoi(wanted)) : DefaultFiles;
}

// A name of `length` characters that starts with `stem`, padded with a readable filler. It never
// ends with a space: the XML export trims its cells, and the folders below such a name would be
// missing from the document the XML benches read.
inline std::string PaddedName(const std::string& stem, std::size_t length)
{
    std::string name = stem;
    while (name.size() < length)
        name += " and more of the name";
    name.resize(length);
    if (name.back() == ' ')
        name.back() = '_';
    return name;
}

struct CommandTree {
    stdfs::path app;  // the application folder: Home, Work and the setup file
    stdfs::path tree; // the inspected folder
    int folders = 0;  // below the inspected folder
    int files = 0;
    int realFiles = 0;

    CommandTree() : app(stdfs::temp_directory_path() / ("qdx-command-bench-" + std::to_string(::getpid())))
    {
        tree = app / "Tree";
        stdfs::create_directories(app / "Home" / "Export");
        stdfs::create_directories(app / "Work");
        stdfs::create_directories(tree);
        Fill(FilesWanted() / FilesPerFolder);
    }
    // QDX_BENCH_KEEP=1 keeps the folder, to look at what the commands wrote.
    ~CommandTree()
    {
        if (const char* keep = std::getenv("QDX_BENCH_KEEP"); keep && std::string(keep) == "1")
            return;
        std::error_code ignored;
        stdfs::remove_all(app, ignored);
    }
    CommandTree(const CommandTree&) = delete;
    CommandTree& operator=(const CommandTree&) = delete;

    // Rows of an export: every file and folder with the inspected folder.
    int Nodes() const { return 1 + folders + files; }

private:
    void Fill(int wantedFolders)
    {
        std::mt19937 random(61);
        for (int chain = 0; folders < wantedFolders; ++chain) {
            stdfs::path folder = tree;
            for (int depth = 0; depth <= chain % Deepest && folders < wantedFolders; ++depth) {
                const std::string stem = "d" + std::to_string(folders) + "_";
                folder /= PaddedName(stem, stem.size() + random() % 30);
                stdfs::create_directories(folder);
                FillFolder(folder, folders % RealFileEvery == 0, random);
                ++folders;
            }
        }
    }

    void FillFolder(const stdfs::path& folder, bool withRealFiles, std::mt19937& random)
    {
        int made = 0;
        if (withRealFiles)
            for (const char* file : RealFiles) {
                const stdfs::path source = stdfs::path(QDX_FIXTURES) / file;
                stdfs::copy_file(source, folder / ("f" + std::to_string(files++) + "_" + source.filename().string()));
                ++made;
                ++realFiles;
            }
        for (; made < FilesPerFolder; ++made) {
            const std::string stem = "f" + std::to_string(files++) + "_";
            std::ofstream(folder / (PaddedName(stem, stem.size() + random() % 60) + Extensions[random() % 6]))
                << std::string(random() % 32 == 0 ? random() % 65'536 : random() % 1'500, 's');
        }
    }
};

// The process's tree, made on first use.
inline const CommandTree& TheTree()
{
    static const CommandTree tree;
    return tree;
}

} // namespace commandbench
