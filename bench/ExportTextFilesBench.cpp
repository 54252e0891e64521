// The rows of the export data file in their three forms and both field lists, for a result of
// 100,000 nodes with 15 selected attributes, beside /usr/bin/python3's csv module rewriting the
// same rows (TAB separated, every field quoted). The target: no slower than Python.
#include "export/frame/ExportFieldLists.h"
#include "export/frame/ExportRows.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/attributes/PropertyIds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Split by n / 100 below, this makes 1,000 folders of 100 files each.
constexpr int NodeCount = 100'000;
// The constructor below fills only some of these; the counts, the modify and access dates,
// IS_ARCHIVE and IS_HIDDEN get no text there.
constexpr int32_t SelectedIds[] = {FILE_NAME,        FILE_TYPE,        FILE_LOCATION,    FILE_SIZE,
                                   FOLDER_COUNT,     FILE_COUNT,       FILE_DOS_NAME,    FILE_CREATE_DATE,
                                   FILE_CREATE_TIME, FILE_MODIFY_DATE, FILE_MODIFY_TIME, FILE_ACCESS_DATE,
                                   IS_READONLY,      IS_ARCHIVE,       IS_HIDDEN};

// One set of nodes and one output path shared by the benchmarks here: each WriteRows replaces the
// file the last one left.
struct BenchResult {
    BenchResult() : catalogue(new AttributeTemplate(DefaultTemplateName))
    {
        catalogue->ClearSelected();
        for (const int32_t id : SelectedIds)
            catalogue->AppendSelected(id);
        objects.reserve(NodeCount);
        for (int n = 0; n < NodeCount; ++n) {
            OwnedPtr<FATFile> object = CreateEmptyFileAttributes(4, catalogue.Get(), KindSettings{});
            // The quotes and the TAB inside the name give both the row writer and Python's csv
            // module characters that clash with quoting and with the separator.
            const std::string name = "file \"" + std::to_string(n) + "\"\tpart.txt";
            object->SetPropertyFromText(FILE_NAME, name);
            object->SetPropertyFromText(FILE_TYPE, "Text Document");
            object->SetPropertyFromText(FILE_LOCATION, "/data/folder " + std::to_string(n / 100) + "/" + name);
            object->SetPropertyFromText(TREE_PATH, "data/folder " + std::to_string(n / 100) + "/" + name);
            // For n = 12345 the tag is 0.123.45, the folder is "folder 123" and the size below is
            // 456765.
            object->SetPropertyFromText(INDEX_TAG, "0." + std::to_string(n / 100) + "." + std::to_string(n % 100));
            object->SetPropertyFromText(FILE_SIZE, std::to_string(n * 37));
            object->SetPropertyFromText(FILE_DOS_NAME, "FILE~" + std::to_string(n % 10) + ".TXT");
            object->SetPropertyFromText(FILE_CREATE_DATE, "12/15/2026");
            object->SetPropertyFromText(FILE_CREATE_TIME, "02:05:09 PM");
            object->SetPropertyFromText(IS_READONLY, n % 2 ? "Yes" : "No");
            objects.push_back(std::move(object));
        }
        // The process id keeps two benches running at once from writing the same file.
        path = (std::filesystem::temp_directory_path() / ("qdx-export-bench-" + std::to_string(::getpid()))).string();
    }
    ~BenchResult() { std::filesystem::remove(path); }

    // Writes every row of the form to the bench file.
    void WriteRows(const ExportRowForm& form)
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (const OwnedPtr<FATFile>& object : objects) {
            // The flag sits on the object, and the same objects are written again in each
            // iteration and form, so it is set before every row and not once when they are built.
            object->SetAtRecordStart(true);
            WriteExportRow(*object, *catalogue, form, file);
        }
        // Closing flushes the buffered rows, so that cost falls inside the timed call and the file
        // is complete before Python opens it.
        std::fclose(file);
    }

    // Declared before the objects made with its raw pointer, so it is destroyed after them.
    CountedRef<AttributeTemplate> catalogue;
    std::vector<OwnedPtr<FATFile>> objects;
    std::string path;
};

BenchResult& TheResult()
{
    // Built on the first call, which the benchmarks make before their timed loop; its destructor
    // removes the file at exit.
    static BenchResult result;
    return result;
}

void RowsOf(benchmark::State& state, const ExportRowForm& form)
{
    BenchResult& result = TheResult();
    for (auto _ : state)
        result.WriteRows(form);
    // One item is one row, so the rate printed is rows per second.
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

void BM_PieceAccessRows(benchmark::State& state)
{
    RowsOf(state, AccessRowForm());
}
void BM_PieceDynamicViewRows(benchmark::State& state)
{
    RowsOf(state, DynamicViewRowForm(true));
}
void BM_PieceXmlRows(benchmark::State& state)
{
    RowsOf(state, XmlRowForm(true));
}

void BM_PieceFieldLists(benchmark::State& state)
{
    BenchResult& result = TheResult();
    // The work here grows with the selected columns, not with the nodes, hence microseconds below.
    for (auto _ : state) {
        benchmark::DoNotOptimize(CommaFieldListText(*result.catalogue));
        benchmark::DoNotOptimize(TabFieldListText(*result.catalogue, true));
    }
}

// Python reads the XML rows and writes them again; only its rewrite is timed, by itself.
void BM_PiecePythonCsvRewrite(benchmark::State& state)
{
    BenchResult& result = TheResult();
    // Written once before the loop, so Python reads the XML form whichever form an earlier
    // benchmark left.
    result.WriteRows(XmlRowForm(true));
    // The clock starts after the imports and is read after both files are closed: interpreter
    // start is left out, the final flush is counted.
    const std::string command =
        "/usr/bin/python3 -c \"import csv, sys, time\n"
        "start = time.perf_counter()\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as i, open(sys.argv[1] + '.py', 'w', newline='', "
        "encoding='utf-8') as o:\n"
        "    w = csv.writer(o, delimiter='\\t', quoting=csv.QUOTE_ALL, lineterminator='\\n')\n"
        "    for row in csv.reader(i, delimiter='\\t'): w.writerow(row)\n"
        "print(time.perf_counter() - start)\" '"
        + result.path + "'";
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0;
        // popen can succeed even when the command cannot run, so a missing number is what reveals
        // the failure.
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            state.SkipWithError("python3 failed");
        }
        if (pipe)
            ::pclose(pipe);
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(result.path + ".py");
    state.SetItemsProcessed(state.iterations() * NodeCount);
}

} // namespace

BENCHMARK(BM_PieceAccessRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PieceDynamicViewRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PieceXmlRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PieceFieldLists)->Unit(benchmark::kMicrosecond);
// The time is the one Python printed, passed through SetIterationTime.
BENCHMARK(BM_PiecePythonCsvRewrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
