// ExportAccess of a generated data file of 100,000 nodes into a new database and appended onto it,
// beside sqlite3 .import of the same data file into the same table (one prepared statement, one
// transaction). Each export should stay under 3 s.
#include "merrowbind/database/ClsExportAppend.h"

#include "platform/box/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using merrowbind::database::ClsExportAppend;

constexpr int NodeCount = 100000;
constexpr int FilesPerFolder = 9;

std::string Cell(const std::string& text)
{
    return "\"" + text + "\"";
}

class BenchInput {
public:
    BenchInput()
        : folder_(
            (std::filesystem::temp_directory_path() / ("qdx-access-bench-" + std::to_string(::getpid()))).string())
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "/ExportFieldList.txt") << "\"INSPECTION_ID(0010)\",\"INDEX_TAG(0004)\",\"FILE_NAME("
                                                           "0035)\",\"FILE_SIZE(0009)\",\"FILE_MODIFY_DATE(0010)\"\n";
        std::ofstream(folder_ + "/ExportParameters.txt") << "\"0000000001\",\"15-DEC-2026\",\"15:00:00\",\"/data/"
                                                            "root\",\"Recursive\",\"10000\",\"90000\",\"1\",\" \"\n";
        std::ofstream data(folder_ + "/Export.txt");
        const auto row = [&](int index, const std::string& name, const std::string& type, const std::string& path) {
            data << Cell("1") << '\t' << Cell(std::to_string(index)) << '\t' << Cell(name) << '\t' << Cell("1234")
                 << '\t' << Cell("2026/12/15") << '\t' << Cell(type) << '\t' << Cell("/data/" + path) << '\t'
                 << Cell(path) << '\n';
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

int16_t RunExport(const std::string& db, const char* mode)
{
    const BenchInput& input = Input();
    ClsExportAppend o;
    o.FilePropMaster = std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt";
    o.HeaderFileName = input.File("ExportFieldList.txt");
    o.DetailFileName = input.File("Export.txt");
    o.ExportParameterFileName = input.File("ExportParameters.txt");
    o.DBFileName = db;
    o.AppOvrUpd = mode;
    o.pub_str_ShowHlink = "0";
    o.pub_str_RHlink = "1";
    o.pub_str_InspectionType = "File System";
    return o.ExportAccess();
}

void ExportAccessNew(benchmark::State& state)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    const std::string db = Input().File("new.db");
    for (auto _ : state)
        if (RunExport(db, "Overwrite") != 0)
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

void ExportAccessAppended(benchmark::State& state)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    const std::string db = Input().File("appended.db");
    for (auto _ : state) {
        state.PauseTiming();
        RunExport(db, "Overwrite");
        state.ResumeTiming();
        if (RunExport(db, "Append") != 0)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

void Sqlite3ImportsTheDataFile(benchmark::State& state)
{
    const std::string db = Input().File("imported.db");
    const std::string command = "sqlite3 -batch '" + db + "' -cmd '.mode tabs' '.import \"" + Input().File("Export.txt")
        + "\" Quiddex' >/dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        const std::string create = "sqlite3 -batch '" + db + "' 'CREATE TABLE Quiddex (a, b, c, d, e, f, g, h)'";
        if (std::system(create.c_str()) != 0)
            state.SkipWithError("sqlite3 failed");
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sqlite3 failed");
    }
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

} // namespace

BENCHMARK(ExportAccessNew)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAccessAppended)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite3ImportsTheDataFile)->Unit(benchmark::kMillisecond);
