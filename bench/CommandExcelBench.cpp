// File > Export > Excel and File > Import of the workbook it wrote, as a user runs them on the
// session's tree (CommandSession.h).
// - The export: the options answered, absolute links, a new workbook with its summary, nested and
//   raw sheets, Excel started and quit; beside it, openpyxl in write-only mode writing the same
//   rows and columns (ExportedRows.h) into as many data sheets, each name a link to its file.
//   Goal: ratio_to_openpyxl_write_only at most 1. Appended onto a workbook of one export, beside
//   openpyxl writing the rows twice.
// - The import: the workbook read back into a pending result, as the command runs it once its
//   file dialog has given the path; beside it, openpyxl's read-only load reading every value of
//   the two sheets the import reads. Goal: ratio_to_openpyxl_read_only at most 1.5.
#include "ExportedRows.h"

#include "export/excel/RunExcelExport.h"
#include "operations/import/ImportExcel.h"
#include "support/AnchorImportContext.h"

#include <filesystem>

namespace {

using namespace commandbench;

void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string ExportWorkbook(const std::string& file, bool append = false)
{
    Session& session = TheSession();
    session.anchor->AccessExport.AccessRight = append ? 1 : 0;
    ExcelExportSettings& excel = session.anchor->ExcelExport;
    excel.ExcelFile = file;
    excel.ExcelHyperlink = HyperlinkType::Absolute;
    excel.ShowParameterSheet = excel.ShowNestedSheet = excel.ShowRawSheet = true;
    return RunScripted([&session] {
        ExcelExportOptionsState options;
        return RunExcelExport(session.Document(), options, TheExportSettings(), nullptr);
    });
}

std::string Tool(const std::string& script)
{
    return std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/" + script + "' ";
}

void BM_CommandExcelExport(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("export.xlsx");
    const std::string theirs = TheSession().WorkFile("openpyxl.xlsx");
    const CommandPair pair{"openpyxl_write_only", [ours] { Remove(ours); }, [ours] { return ExportWorkbook(ours); },
                           [theirs] { Remove(theirs); },
                           Tool("openpyxl_write_rows.py") + Quoted(TheExportedRows().csv) + " " + Quoted(theirs)
                               + " 2"};
    RunCommandPairs(state, pair);
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandExcelExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Each run appends one export onto a workbook holding one; openpyxl writes the rows twice.
void BM_CommandExcelExportAppend(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("appended.xlsx");
    const std::string theirs = TheSession().WorkFile("openpyxl-appended.xlsx");
    const CommandPair pair{"openpyxl_write_only",
                           [ours] {
                               Remove(ours);
                               if (!ExportWorkbook(ours).empty())
                                   std::abort();
                           },
                           [ours] { return ExportWorkbook(ours, true); }, [theirs] { Remove(theirs); },
                           Tool("openpyxl_write_rows.py") + Quoted(TheExportedRows().csv) + " " + Quoted(theirs)
                               + " 2 2"};
    RunCommandPairs(state, pair);
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandExcelExportAppend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The workbook of one export, written once outside every timing.
const std::string& ExportedWorkbook()
{
    static const std::string workbook = [] {
        const std::string file = TheSession().WorkFile("import.xlsx");
        if (const std::string failed = ExportWorkbook(file); !failed.empty()) {
            std::fprintf(stderr, "The Excel export failed: %s\n", failed.c_str());
            std::abort();
        }
        return file;
    }();
    return workbook;
}

// The nodes of the last import's result.
int imported = 0;

// The import's result goes as the document window would take it, before the next run.
void DropImported()
{
    imported = TakePendingNodes();
}

void BM_CommandExcelImport(benchmark::State& state)
{
    const std::string& workbook = ExportedWorkbook();
    const CommandPair pair{"openpyxl_read_only", DropImported,
                           [&workbook] {
                               return RunScripted([&workbook] {
                                   CountedRef<AttributeTemplate> catalogue;
                                   return RunExcelImport(workbook, catalogue,
                                                         testsupport::ImportContextOf(*TheSession().anchor));
                               });
                           },
                           nullptr, Tool("openpyxl_read_only.py") + Quoted(workbook) + " 2"};
    RunCommandPairs(state, pair);
    DropImported();
    state.counters["rows"] = TheSession().Nodes();
    state.counters["imported_nodes"] = imported;
}
BENCHMARK(BM_CommandExcelImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
