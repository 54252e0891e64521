// The data view of a 100,000-node tree (5,000 folders, 61 levels deep, the columns a user picks):
// the export library writes the document and its stylesheet, our renderer writes the page, and
// headless Chromium loads it. Prints the page's size beside the document it renders and the
// browser's load time; the page should stay within a few times its document and load in seconds.
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/FolderViews.h"
#include "merrowbind/xml/ClsExportToXML.h"

#include "platform/box/MessageBox.h"
#include "platform/xml/PageRenderer.h"

#include "ToolTiming.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using merrowbind::xml::ClsExportToXML;

constexpr int Folders = 5000;      // the inspected folder included
constexpr int FilesPerFolder = 19; // 5,000 + 5,000 x 19 = 100,000 nodes
constexpr int ChainDepth = 60;     // one branch down to level 60: 61 levels
constexpr int TopFolders = 49;

std::string Cell(const std::string& text)
{
    return "\"" + text + "\"";
}

struct Folder {
    std::string name, path;
    std::vector<int> children;
};

// The folders: a chain 60 deep below the inspected folder, and the rest two levels deep.
std::vector<Folder> MakeFolders()
{
    std::vector<Folder> folders(1);
    folders[0] = {"Tree", "/data/Tree", {}};
    const auto add = [&](int parent, const std::string& name) {
        folders.push_back({name, folders[static_cast<size_t>(parent)].path + "/" + name, {}});
        const int index = static_cast<int>(folders.size()) - 1;
        folders[static_cast<size_t>(parent)].children.push_back(index);
        return index;
    };
    int parent = 0;
    for (int depth = 1; depth <= ChainDepth; ++depth)
        parent = add(parent, "level " + std::to_string(depth));
    std::vector<int> tops;
    for (int top = 0; top < TopFolders; ++top)
        tops.push_back(add(0, "Project " + std::to_string(top)));
    for (int sub = 0; static_cast<int>(folders.size()) < Folders; ++sub)
        add(tops[static_cast<size_t>(sub % TopFolders)], "Part " + std::to_string(sub));
    return folders;
}

// The export text files as the program writes them for a data export, with its usual columns.
class TreeExport {
public:
    TreeExport() : folder_(stdfs::temp_directory_path() / ("qdx-dataview-bench-" + std::to_string(::getpid())))
    {
        stdfs::create_directories(folder_);
        std::ofstream(File("ExportFieldList.txt"))
            << "\"INSPECTION_ID\"\t\"Inspection Id\"\t\"9\"\t\"0010\"\n\"INDEX_TAG\"\t\"Index Tag\"\t\"9\"\t\"0004\"\n"
               "\"FILE_NAME\"\t\"File Name\"\t\"9\"\t\"0035\"\n\"FILE_TYPE\"\t\"Type\"\t\"9\"\t\"0010\"\n"
               "\"FILE_LOCATION\"\t\"Location\"\t\"9\"\t\"0060\"\n\"FILE_SIZE\"\t\"Size\"\t\"3\"\t\"0009\"\n"
               "\"FILE_CREATE_DATE\"\t\"Create Date\"\t\"7\"\t\"0010\"\n"
               "\"FILE_MODIFY_DATE\"\t\"Last Modified\"\t\"7\"\t\"0010\"\n\"TITLE\"\t\"Title\"\t\"9\"\t\"0030\"\n"
               "\"AUTHOR\"\t\"Author\"\t\"9\"\t\"0020\"\n\n";
        std::ofstream(File("ExportParameters.txt"))
            << "\"0000000001\"\t\"16 Dec 2026\"\t\"11:00:00\"\t\"/data/Tree\"\t\"Recursive\"\t\"4999\"\t\"95000\"\t"
               "\"1\"\t\" \"\n";
        std::ofstream(File("ExportMaster.txt")) << "FILE_NAME,File Name,F_Nm\n";
        std::ofstream data(File("Export.txt"));
        const std::vector<Folder> folders = MakeFolders();
        WriteFolder(data, folders, 0);
    }
    ~TreeExport() { stdfs::remove_all(folder_); }
    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    int Nodes() const { return index_; }

private:
    void Row(std::ofstream& data, const std::vector<std::string>& values, const std::string& type,
             const std::string& path, const std::string& kind)
    {
        data << Cell("1") << '\t' << Cell(std::to_string(index_++));
        for (const std::string& value : values)
            data << '\t' << Cell(value);
        data << '\t' << Cell(type) << '\t' << Cell(path) << '\t' << Cell(path.substr(6)) << '\t' << Cell(kind) << '\n';
    }

    // Depth first, each folder before its files and subfolders; every fifth file an office file.
    void WriteFolder(std::ofstream& data, const std::vector<Folder>& folders, int at)
    {
        const Folder& f = folders[static_cast<size_t>(at)];
        Row(data, {f.name, "FLD", f.path, "", "12/01/2026", "12/15/2026", " ", " "}, "FLD", f.path, "2");
        for (int file = 0; file < FilesPerFolder; ++file) {
            const bool office = file % 5 == 0;
            const std::string name = "file " + std::to_string(file) + (office ? ".doc" : ".txt");
            const std::string path = f.path + "/" + name;
            Row(data,
                {name, office ? "DOC" : "TXT", path, std::to_string(1000 + file * 37), "12/01/2026", "12/15/2026",
                 office ? "Report " + std::to_string(file) : " ", office ? "Ann Author" : " "},
                office ? "DOC" : "TXT", path, office ? "3" : "1");
        }
        for (const int child : f.children)
            WriteFolder(data, folders, child);
    }

    stdfs::path folder_;
    int index_ = 0;
};

void PutView(ClsExportToXML& o, const TreeExport& input, const std::string& xml)
{
    o.pub_str_XMLDataFileName = xml;
    o.pub_str_HTMLViewFileName = xml;
    o.pub_str_XSLTFileName = "QuiddexXSLT_Export.xsl";
    o.pub_str_InsType = "File System";
    o.pub_str_CustomHeader = "Folder Export Dynamic View Generated by Quiddex.";
    o.pub_str_ExportDataFile = input.File("Export.txt");
    o.pub_str_ExportParameterFileName = input.File("ExportParameters.txt");
    o.pub_str_FilePropHdrMaster = input.File("ExportMaster.txt");
    o.pub_str_FilePropWholeMaster = std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt";
    o.pub_str_FilePropOrgMaster = input.File("ExportFieldList.txt");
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
}

// Headless Chromium opens the page, runs its load script and lays it out (the first name cell's
// box is asked for); the wall time of the whole run.
double ChromiumLoadSeconds(const TreeExport& input, const std::string& page)
{
    const std::string script = input.File("load.py");
    std::ofstream(script)
        << "import sys\nfrom selenium import webdriver\nfrom selenium.webdriver.chrome.service import Service\n"
           "o = webdriver.ChromeOptions()\n"
           "for a in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',\n"
           "          '--window-size=900,700', '--allow-file-access-from-files'):\n"
           "    o.add_argument(a)\n"
           "o.binary_location = '/usr/bin/chromium'\n"
           "d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=o)\n"
           "d.set_page_load_timeout(1800)\n"
           "d.set_script_timeout(1800)\n"
           "try:\n"
           "    d.get('file://' + sys.argv[1])\n"
           "    d.execute_script(\"return "
           "document.querySelector(\\\"td[name='fld1']\\\").getBoundingClientRect().x\")\n"
           "finally:\n"
           "    d.quit()\n";
    return benchtools::CommandSeconds("/usr/bin/python3 '" + script + "' '" + page + "' >/dev/null 2>&1", 1);
}

long PeakRssKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The processor time of the finished child processes (the browser and its driver among them),
// which a loaded machine stretches far less than the wall time.
double ChildCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_PieceDataViewOfWrittenRows(benchmark::State& state)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    merrowbind::views::InstallFolderViews();
    merrowbind::views::ReplacePageFilesFolder(std::string(QDX_HOME_SOURCE) + "/Export/");
    static const TreeExport input;
    const std::string xml = input.File("Tree.xml");
    std::string page;
    for (auto _ : state) {
        ClsExportToXML object; // called directly, never handed out, so no reference is taken
        PutView(object, input, xml);
        if (object.PrepareXmlDataExport() != 0) {
            state.SkipWithError("the data view was not prepared");
            return;
        }
        const platform::xml::RenderOutcome rendered = platform::xml::RenderPage(xml);
        if (!rendered.rendered) {
            state.SkipWithError(rendered.message.c_str());
            return;
        }
        page = rendered.htmlPath;
    }
    const double pageBytes = static_cast<double>(stdfs::file_size(page));
    const double xmlBytes = static_cast<double>(stdfs::file_size(xml));
    state.counters["nodes"] = input.Nodes();
    state.counters["page_bytes"] = pageBytes;
    state.counters["xml_bytes"] = xmlBytes;
    state.counters["page_to_xml_ratio"] = pageBytes / xmlBytes;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
    const double cpuBefore = ChildCpuSeconds();
    state.counters["load_seconds_chromium"] = ChromiumLoadSeconds(input, page);
    state.counters["cpu_seconds_chromium"] = ChildCpuSeconds() - cpuBefore;
}

} // namespace

BENCHMARK(BM_PieceDataViewOfWrittenRows)->Unit(benchmark::kSecond)->Iterations(1);
