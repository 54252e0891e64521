// The whole Excel export of the tree a user inspected with the columns a user picks and absolute
// links, into a new workbook with its summary, nested and raw sheets: each data row's name carries
// a hyperlink of the sheet to its file. Beside it, openpyxl in write-only mode writing two data
// sheets of the same rows and columns once, each name a HYPERLINK formula (see the tool's script
// for why not a hyperlink object). Goal: ratio_to_openpyxl at most 1.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/excel/RunExcelExport.h"

namespace {

using namespace exportbench;

// The export's five columns of its own beside the attributes.
constexpr int Columns = static_cast<int>(std::size(UserColumns)) + 5;

void BM_ExcelExport(benchmark::State& state)
{
    Session& session = TheSession();
    session.anchor->ExcelFile = session.WorkFile("export.xlsx");
    session.anchor->ExcelHyperlink = HyperlinkType::Absolute;
    session.anchor->ShowParameterSheet = session.anchor->ShowNestedSheet = session.anchor->ShowRawSheet = true;
    const std::string command = std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/openpyxl_write_only.py' "
        + Quoted(session.WorkFile("openpyxl.xlsx")) + " " + std::to_string(BenchTree().nodes) + " "
        + std::to_string(Columns);
    RunPair(state, "openpyxl",
            {nullptr,
             [&session] {
                 ExcelExportOptionsState options;
                 RunExcelExport(session.Document(), options, TheExportSettings(), nullptr);
             },
             nullptr, command},
            1);
}
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
