// The data-view page of a 100,000-node tree (5,000 folders, 61 levels deep) exported with the
// General attributes and MD5, made through the call the XML export makes after its summary box
// (WriteRenderedPage), beside xsltproc of the same stylesheet over the same document. Prints
// ratio_to_xsltproc, our peak_rss_kb and xsltproc's.
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/FolderViews.h"
#include "merrowbind/xml/ClsExportToXML.h"
#include "platform/box/MessageBox.h"
#include "shared/base/FileUtilities.h"

#include "InterleavedRuns.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using merrowbind::xml::ClsExportToXML;

constexpr size_t Folders = 5000;   // the inspected folder included
constexpr int FilesPerFolder = 19; // 5,000 + 5,000 x 19 = 100,000 nodes
constexpr int ChainDepth = 60;     // one branch down to level 60: 61 levels
// With the inspected folder and the 60 chain folders, these 49 bring the count to 110. The 4,890
// still needed for 5,000 are spread below them, 99 or 100 to each.
constexpr size_t TopFolders = 49;

// Quotes a value as one cell of the tab-separated text files. Nothing inside is escaped, so a
// value must hold no double quote; the made-up names here have none.
std::string Cell(const std::string& text)
{
    return "\"" + text + "\"";
}

// The children are positions in the vector that MakeFolders returns, not pointers, so they stay
// valid while that vector grows and when it is moved.
struct Folder {
    std::string name, path;
    std::vector<size_t> children;
};

// The folders: a chain 60 deep below the inspected folder, and the rest two levels deep.
std::vector<Folder> MakeFolders()
{
    std::vector<Folder> folders(1);
    folders[0] = {"Tree", "/data/Tree", {}};
    // Appends a folder and returns its position. The new path is built before push_back can move
    // the elements, and the parent is looked up again by index afterwards, so no reference is held
    // across the growth.
    const auto add = [&](size_t parent, const std::string& name) {
        folders.push_back({name, folders[parent].path + "/" + name, {}});
        folders[parent].children.push_back(folders.size() - 1);
        return folders.size() - 1;
    };
    // Each new folder becomes the parent of the next, giving /data/Tree/level 1/level 2 and so on.
    size_t parent = 0;
    for (int depth = 1; depth <= ChainDepth; ++depth)
        parent = add(parent, "level " + std::to_string(depth));
    std::vector<size_t> tops;
    for (size_t top = 0; top < TopFolders; ++top)
        tops.push_back(add(0, "Project " + std::to_string(top)));
    // The total number of folders ends the loop, not sub, which only deals the parts out in turn:
    // Part 0 and Part 49 both go below Project 0.
    for (size_t sub = 0; folders.size() < Folders; ++sub)
        add(tops[sub % TopFolders], "Part " + std::to_string(sub));
    return folders;
}

// A digest-shaped value of 32 hex digits, different for every row.
std::string Md5Like(unsigned row)
{
    char text[40];
    // The unsigned products wrap at 32 bits, so each part is exactly eight digits. The last part,
    // the complement of the row, already differs for every row. Row 0 gives
    // 000000005bd1e99500000000ffffffff.
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", row * 2654435761u, row ^ 0x5bd1e995u, row * 40503u, ~row);
    return text;
}

// Writes the data rows to a stream it does not own, which must outlive it. The row number runs on
// through the whole recursion, so one writer has to write the whole tree.
class RowWriter {
public:
    explicit RowWriter(std::ofstream& data) : data_(data) {}

    // Depth first, each folder before its files and subfolders; every fifth file an office file.
    void Write(const std::vector<Folder>& folders, size_t at)
    {
        const Folder& f = folders[at];
        // These 19 values follow the order of Fields from FILE_NAME on; Row puts the first two
        // columns before them. Adding or moving a column means changing this list, the file list
        // below and Fields together.
        Row({f.name, "FLD", f.path, "0", std::to_string(f.children.size()), std::to_string(FilesPerFolder),
             f.name.substr(0, 8), "12/01/2026", "10:00:00", "12/15/2026", "11:30:00", "12/16/2026", "True", "False",
             "False", "False", "False", "False", " "},
            "FLD", f.path, "2");
        for (int file = 0; file < FilesPerFolder; ++file) {
            // Files 0, 5, 10 and 15 of the 19 are office files, so the tree holds 20,000 .doc and
            // 75,000 .txt files.
            const bool office = file % 5 == 0;
            const std::string name = "file " + std::to_string(file) + (office ? ".doc" : ".txt");
            const std::string path = f.path + "/" + name;
            // Md5Like reads index_ while the arguments are built, before Row advances it, so the
            // digest comes from the row's own number.
            Row({name, office ? "DOC" : "TXT", path, std::to_string(1000 + file * 37), "", "",
                 "FILE~" + std::to_string(file) + (office ? ".DOC" : ".TXT"), "12/01/2026", "10:00:00", "12/15/2026",
                 "11:30:00", "12/16/2026", "False", "False", "True", "False", "False", "False", Md5Like(index_)},
                office ? "DOC" : "TXT", path, office ? "3" : "1");
        }
        for (const size_t child : f.children)
            Write(folders, child);
    }

private:
    // Writes the 21 columns of Fields, then four more cells that Fields does not name: type, full
    // path, path from the inspected folder's name on, and kind (2 for a folder, 3 for an office
    // file, 1 for another file).
    void Row(const std::vector<std::string>& values, const std::string& type, const std::string& path,
             const std::string& kind)
    {
        data_ << Cell("1") << '\t' << Cell(std::to_string(index_++));
        for (const std::string& value : values)
            data_ << '\t' << Cell(value);
        // Dropping six characters removes "/data/", so "/data/Tree/level 1" becomes "Tree/level
        // 1". A path shorter than six characters would make substr throw.
        data_ << '\t' << Cell(type) << '\t' << Cell(path) << '\t' << Cell(path.substr(6)) << '\t' << Cell(kind) << '\n';
    }

    std::ofstream& data_;
    unsigned index_ = 0;
};

// The export's columns: the General attributes and MD5.
const char* const Fields[][4] = {
    {"INSPECTION_ID", "Inspection Id", "9", "0010"},  {"INDEX_TAG", "Index Tag", "9", "0004"},
    {"FILE_NAME", "File Name", "9", "0035"},          {"FILE_TYPE", "Type", "9", "0010"},
    {"FILE_LOCATION", "Location", "9", "0060"},       {"FILE_SIZE", "Size", "3", "0009"},
    {"FOLDER_COUNT", "#Folders", "3", "0009"},        {"FILE_COUNT", "#Files", "3", "0009"},
    {"FILE_DOS_NAME", "DOS Name", "9", "0012"},       {"FILE_CREATE_DATE", "Create Date", "7", "0010"},
    {"FILE_CREATE_TIME", "Create Time", "9", "0010"}, {"FILE_MODIFY_DATE", "Last Modified", "7", "0010"},
    {"FILE_MODIFY_TIME", "Modify Time", "9", "0010"}, {"FILE_ACCESS_DATE", "Access Date", "7", "0010"},
    {"IS_DIRECTORY", "Is Folder", "9", "0005"},       {"IS_READONLY", "Is Read-only", "9", "0005"},
    {"IS_ARCHIVE", "Is Archive", "9", "0005"},        {"IS_COMPRESSED", "Is Compressed", "9", "0005"},
    {"IS_HIDDEN", "Is Hidden", "9", "0005"},          {"IS_SYSTEM", "Is System", "9", "0005"},
    {"MD5_HASH_VALUE", "MD5 # Value", "9", "0032"}};

// The export text files of the tree and the document and stylesheet the library makes of them.
std::string ExportTree(const stdfs::path& folder)
{
    stdfs::create_directories(folder);
    auto file = [&](const char* n) { return (folder / n).string(); };
    {
        // The block closes the stream, so the list is fully on disk before the library is called.
        std::ofstream o(file("ExportFieldList.txt"));
        for (const auto& f : Fields)
            o << Cell(f[0]) << '\t' << Cell(f[1]) << '\t' << Cell(f[2]) << '\t' << Cell(f[3]) << '\n';
        o << '\n';
    }
    // The counts must agree with the constants above: 4999 folders without the inspected one, and
    // 95000 files, which is 5,000 x 19.
    std::ofstream(file("ExportParameters.txt"))
        << "\"0000000001\"\t\"16 Dec "
           "2026\"\t\"11:00:00\"\t\"/data/Tree\"\t\"Recursive\"\t\"4999\"\t\"95000\"\t\"1\"\t\" \"\n";
    std::ofstream(file("ExportMaster.txt")) << "FILE_NAME,File Name,F_Nm\n";
    {
        // Closed at the end of the block for the same reason: PrepareXmlDataExport is given this
        // file's name further down.
        std::ofstream data(file("Export.txt"));
        RowWriter(data).Write(MakeFolders(), 0);
    }
    // A box raised during the preparation goes to this empty handler, so failure shows only in the
    // returned status.
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    merrowbind::views::InstallFolderViews();
    merrowbind::views::ReplacePageFilesFolder(std::string(QDX_HOME_SOURCE) + "/Export/");
    ClsExportToXML o; // called directly, never handed out, so no reference is taken
    const std::string xml = file("Tree.xml");
    o.pub_str_XMLDataFileName = xml;
    o.pub_str_HTMLViewFileName = xml;
    o.pub_str_XSLTFileName = "QuiddexXSLT_Export.xsl";
    o.pub_str_InsType = "File System";
    o.pub_str_CustomHeader = "Folder Export Dynamic View Generated by Quiddex.";
    o.pub_str_ExportDataFile = file("Export.txt");
    o.pub_str_ExportParameterFileName = file("ExportParameters.txt");
    o.pub_str_FilePropHdrMaster = file("ExportMaster.txt");
    o.pub_str_FilePropWholeMaster = std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt";
    o.pub_str_FilePropOrgMaster = file("ExportFieldList.txt");
    for (std::string* flag :
         {&o.pub_str_ShowFolderName, &o.pub_str_ShowInsType, &o.pub_str_ShowInsDateTime, &o.pub_str_ShowFolderCount,
          &o.pub_str_ShowFileCount, &o.pub_str_ShowCustomHeader, &o.pub_str_ShowSaveButton, &o.pub_str_ShowPrintButton,
          &o.pub_str_ShowWithFile, &o.pub_str_TableView})
        *flag = "1";
    o.pub_str_IEVersion = "6";
    o.pub_str_AppOvrUpd = "OVERWRITE";
    o.pub_str_FileLocationShow = "2";
    o.pub_str_ShowHyperlink = "0";
    o.pub_str_ShowFileType = "0";
    o.pub_str_RHlink = "0";
    const auto prepared = o.PrepareXmlDataExport();
    // No status and a status other than 0 both come back as an empty path, which the caller tests.
    return prepared && *prepared == 0 ? xml : std::string();
}

// The peak resident size of the largest child waited for so far: xsltproc's, as it is the largest.
double ChildrenPeakKb()
{
    // Starts at zero, so a failed getrusage reads as 0. The kernel's figure covers only children
    // already waited for, so this is read after the runs.
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

void BM_CommandDataViewPage(benchmark::State& state)
{
    // The process id keeps two benches running at once out of each other's files.
    const stdfs::path folder = stdfs::temp_directory_path() / ("qdx-dataview-command-" + std::to_string(::getpid()));
    const std::string xml = ExportTree(folder);
    if (xml.empty()) {
        state.SkipWithError("the data view was not prepared");
        return;
    }
    // Runs inside the folder so that the relative names resolve, and writes to its own
    // xsltproc.html, leaving our Tree.html alone for the size read below.
    const std::string xsltproc =
        "cd '" + folder.string() + "' && xsltproc --nonet Tree_FILES/QuiddexXSLT_Export.xsl Tree.xml > xsltproc.html";
    benchtools::InterleavedRuns runs({{"xsltproc", xsltproc}});
    bool rendered = true;
    // After one failed rendering the && skips the later ones, and the flag stays false until it is
    // checked after the runs.
    runs.Run(state, [&] { rendered = rendered && WriteRenderedPage(xml) == 0; });
    if (!rendered)
        state.SkipWithError("the page was not rendered");
    state.counters["xml_bytes"] = static_cast<double>(stdfs::file_size(xml));
    state.counters["page_bytes"] = static_cast<double>(stdfs::file_size(folder / "Tree.html"));
    state.counters["peak_rss_kb"] = benchtools::PeakResidentKb();
    state.counters["xsltproc_peak_rss_kb"] = ChildrenPeakKb();
    // With an error code, a failed cleanup does not throw and spoil a finished measurement.
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
}

} // namespace

// Manual time means the reported time is the one handed to the state, not the loop's own clock,
// and the count is fixed at three instead of being searched for.
BENCHMARK(BM_CommandDataViewPage)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
