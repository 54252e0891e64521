// ExportToXML of a generated data file of 100,000 nodes, new and appended, beside xmllint --noout
// reading the written document. Each export should stay under 3 s.
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

#include "platform/box/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace merrowbind::xml;

constexpr int NodeCount = 100000;
constexpr int FilesPerFolder = 9;

std::string Cell(const std::string& text)
{
    return "\"" + text + "\"";
}

// The export text files of a tree of folders holding nine files each, written once per run.
class BenchInput {
public:
    BenchInput()
        : folder_((std::filesystem::temp_directory_path() / ("qdx-xml-bench-" + std::to_string(::getpid()))).string())
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "/ExportFieldList.txt")
            << "\"INSPECTION_ID\"\t\"Inspection Id\"\t\"9\"\t\"0010\"\n\"INDEX_TAG\"\t\"Index Tag\"\t\"9\"\t\"0004\"\n"
               "\"FILE_NAME\"\t\"File Name\"\t\"9\"\t\"0035\"\n\"FILE_SIZE\"\t\"Size\"\t\"3\"\t\"0009\"\n"
               "\"FILE_MODIFY_DATE\"\t\"Last Modified\"\t\"7\"\t\"0010\"\n\n";
        std::ofstream(folder_ + "/ExportParameters.txt")
            << "\"0000000001\"\t\"15 Dec "
               "2026\"\t\"15:00:00\"\t\"/data/root\"\t\"Recursive\"\t\"10000\"\t\"90000\"\t\"1\"\t\" \"\n";
        std::ofstream(folder_ + "/ExportMaster.txt") << "FILE_NAME,File Name,F_Nm\n";
        std::ofstream data(folder_ + "/Export.txt");
        const auto row = [&](int index, const std::string& name, const std::string& type, const std::string& path) {
            data << Cell("1") << '\t' << Cell(std::to_string(index)) << '\t' << Cell(name) << '\t' << Cell("1234")
                 << '\t' << Cell("12/15/2026") << '\t' << Cell(type) << '\t' << Cell("/data/" + path) << '\t'
                 << Cell(path) << '\t' << Cell(type == "FLD" ? "2" : "1") << '\n';
        };
        row(0, "root", "FLD", "root");
        int index = 1;
        for (int folder = 0; index < NodeCount; ++folder) {
            const std::string folderPath = "root/folder " + std::to_string(folder);
            row(index++, "folder " + std::to_string(folder), "FLD", folderPath);
            for (int file = 0; file < FilesPerFolder && index < NodeCount; ++file)
                row(index++, "file " + std::to_string(file) + ".doc", "DOC",
                    folderPath + "/file " + std::to_string(file) + ".doc");
        }
    }
    ~BenchInput() { std::filesystem::remove_all(folder_); }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

const BenchInput& Input()
{
    static const BenchInput input;
    return input;
}

int32_t RunExport(const std::string& xml, const char* mode)
{
    const BenchInput& input = Input();
    ExportToXMLState& s = State();
    s.FilePropOrgMaster = input.File("ExportFieldList.txt");
    s.FilePropWholeMaster = std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt";
    s.ExportDataFilePath = input.File("Export.txt");
    s.ExportParameterFileName = input.File("ExportParameters.txt");
    s.XMLDataFileName = xml;
    s.AppOvrUpd = mode;
    s.ShowWithFile = 1;
    s.WithFieldAttributes = 1;
    return fnExportToXML();
}

void ExportToXMLNew(benchmark::State& state)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    const std::string xml = Input().File("new.xml");
    for (auto _ : state)
        if (RunExport(xml, "OVERWRITE") != 0)
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

void ExportToXMLAppended(benchmark::State& state)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    const std::string xml = Input().File("appended.xml");
    for (auto _ : state) {
        state.PauseTiming();
        RunExport(xml, "OVERWRITE");
        state.ResumeTiming();
        if (RunExport(xml, "APPEND") != 0)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

void XmllintReadsTheDocument(benchmark::State& state)
{
    const std::string xml = Input().File("linted.xml");
    RunExport(xml, "OVERWRITE");
    const std::string command = "xmllint --noout '" + xml + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed");
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

} // namespace

BENCHMARK(ExportToXMLNew)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportToXMLAppended)->Unit(benchmark::kMillisecond);
BENCHMARK(XmllintReadsTheDocument)->Unit(benchmark::kMillisecond);
