// The whole Excel export of the walk benchmarks' generated tree (105,001 nodes) with 15 attributes
// and absolute links, into a new workbook with its Summary, nested and raw sheets, beside openpyxl
// in write-only mode writing two data sheets of the same size once. The goal: no slower than
// openpyxl (ratio_to_openpyxl at most 1).
#include "ToolTiming.h"
#include "WalkBenchTree.h"

#include "export/frame/ExportCommandFrame.h"
#include "export/excel/RunExcelExport.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "platform/com/Apartment.h"
#include "platform/office/excel/ExcelAutomation.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace walkbench;
using benchtools::Seconds;

constexpr int32_t Attributes[] = {
    FILE_NAME,        FILE_TYPE,        FILE_LOCATION,    FILE_SIZE,        FOLDER_COUNT,
    FILE_COUNT,       FILE_CREATE_DATE, FILE_CREATE_TIME, FILE_MODIFY_DATE, FILE_MODIFY_TIME,
    FILE_ACCESS_DATE, IS_READONLY,      IS_ARCHIVE,       IS_HIDDEN,        TITLE};
// The export's five columns of its own beside the attributes.
constexpr int Columns = 15 + 5;

class AlwaysExport : public ExportOptionsAsker {
public:
    bool AskExportOptions(ExportKind, const ExportDocument&, ExportOptionsState&) override { return true; }
};

double OpenpyxlSeconds(const std::string& workbook, int rows)
{
    return benchtools::CommandSeconds(std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/openpyxl_write_only.py' '"
                                          + workbook + "' " + std::to_string(rows) + " " + std::to_string(Columns),
                                      1);
}

void BM_ExcelExport(benchmark::State& state)
{
    const GeneratedTree& generated = Tree();
    SilentUserInterface silent;
    UserInterface* previousInterface = SetUserInterface(&silent);
    const TraceToNull trace;
    const std::unique_ptr<Anchor> anchor = MakeAnchor(generated);
    anchor->CurrentFolder = generated.tree.string();
    {
        FolderInspection inspection;
    }
    std::unique_ptr<InspectionResult> result(anchor->PendingResult.Release());
    AttributeTemplate* catalogue = result->GetRoot()->GetAttributes()->GetTemplate();
    catalogue->ClearSelected();
    for (const int32_t id : Attributes)
        catalogue->AppendSelected(id);
    const std::string workbook = (generated.app / "Work" / "export.xlsx").string();
    anchor->InspectionKind = DocumentKind::FileSystem;
    anchor->ExcelFile = workbook;
    anchor->AccessRight = 0;
    anchor->ExcelHyperlink = HyperlinkType::Absolute;
    anchor->ViewAfterExport = false;
    anchor->ShowParameterSheet = anchor->ShowNestedSheet = anchor->ShowRawSheet = true;
    platform::com::CoInitialize(nullptr);
    const platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    AlwaysExport asker;
    ExportOptionsAsker* previousAsker = SetExportOptionsAsker(&asker);
    const ExportDocument document{DocumentKind::FileSystem, catalogue, result.get(), nullptr};
    ExcelExportOptionsState options;
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunExcelExport(document, options);
        ours += Seconds(std::chrono::steady_clock::now() - start);
    }
    ours /= static_cast<double>(state.iterations());
    const double openpyxl = OpenpyxlSeconds((generated.app / "Work" / "openpyxl.xlsx").string(), generated.nodes);
    if (openpyxl == 0)
        state.SkipWithError("openpyxl failed");
    state.counters["openpyxl_s"] = openpyxl;
    state.counters["ratio_to_openpyxl"] = openpyxl > 0 ? ours / openpyxl : 0;
    SetExportOptionsAsker(previousAsker);
    platform::com::CoUninitialize();
    result.reset();
    SetUserInterface(previousInterface);
}
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
