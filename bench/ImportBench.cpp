// The imports on the walk benchmarks' tree (105,050 nodes) exported both ways: the Excel import
// beside openpyxl's read-only mode reading the same cells, and the XML import beside
// xmllint --noout on the same document. The export library's class and "Excel.Application"
// are registered in the process.
#include "WalkBenchTree.h"

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/excel/RunExcelExport.h"
#include "export/xml/XmlExporter.h"
#include "inspection/FolderInspection.h"
#include "merrowbind/xml/ClsExportToXML.h"
#include "model/results/InspectionResult.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/office/excel/ExcelAutomation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace walkbench;

// The inspected tree exported once per process into the Work folder of the walk tree.
// Answers the export's options dialog with Export: the bench has put its choices in the Anchor.
class ExportAnswer : public ExportOptionsAsker {
public:
    ExportAnswer() : previous_(SetExportOptionsAsker(this)) {}
    ~ExportAnswer() override { SetExportOptionsAsker(previous_); }
    ExportAnswer(const ExportAnswer&) = delete;
    ExportAnswer& operator=(const ExportAnswer&) = delete;
    bool AskExportOptions(ExportKind, const ExportDocument&, ExportOptionsState&) override { return true; }

private:
    ExportOptionsAsker* previous_;
};

struct Exported {
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    std::unique_ptr<Anchor> anchor = MakeAnchor(Tree());
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    platform::com::BuiltInClassRegistration library =
        platform::com::RegisterBuiltInClass(merrowbind::xml::ExportToXMLServerClass());
    std::unique_ptr<InspectionResult> result;
    std::string workbook, xml;

    Exported()
    {
        platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
        platform::com::CoInitialize(nullptr);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   Tree().app / "Home" / "Export" / "ExportFieldMaster_XML.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        anchor->CurrentFolder = Tree().tree.string();
        {
            FolderInspection inspection;
        }
        result.reset(anchor->PendingResult.Release());
        anchor->InspectionKind = 1;
        AttributeTemplate* catalogue = result->GetRoot()->GetAttributes()->GetTemplate();
        workbook = (Tree().app / "Work" / "bench.xlsx").string();
        anchor->ExcelFile = workbook;
        anchor->AccessRight = 0;
        anchor->ViewAfterExport = false;
        ExportAnswer answer;
        ExcelExportOptionsState options;
        RunExcelExport(ExportDocument{1, catalogue, result.get(), nullptr}, options);
        xml = (Tree().app / "Work" / "bench.xml").string();
        anchor->XmlFile = xml;
        anchor->BrowserIsVersion6 = true;
        anchor->ShowFilesInXml = true;
        XmlExporter exporter(ExportDocument{1, catalogue, result.get(), nullptr});
        exporter.Run(nullptr, "");
    }
    ~Exported()
    {
        anchor->PendingResult.Reset();
        result.reset();
        anchor.reset();
        platform::com::CoUninitialize();
        SetUserInterface(previous);
    }
};

Exported& Files()
{
    static Exported exported;
    return exported;
}

void BM_ExcelImport(benchmark::State& state)
{
    Exported& files = Files();
    for (auto _ : state) {
        CountedRef<AttributeTemplate> catalogue;
        if (RunExcelImport(files.workbook, catalogue) != 0)
            state.SkipWithError("the Excel import failed");
        files.anchor->PendingResult.Reset();
    }
}
BENCHMARK(BM_ExcelImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenpyxlReadOnly(benchmark::State& state)
{
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl, sys; b = openpyxl.load_workbook(sys.argv[1], "
        "read_only=True); [r for s in b.worksheets[:2] for r in s.iter_rows(values_only=True)]\" '"
        + Files().workbook + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("openpyxl failed");
}
BENCHMARK(BM_OpenpyxlReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_XmlImport(benchmark::State& state)
{
    Exported& files = Files();
    for (auto _ : state) {
        CountedRef<AttributeTemplate> catalogue;
        if (RunXmlImport(files.xml, catalogue) != 0)
            state.SkipWithError("the XML import failed");
        files.anchor->PendingResult.Reset();
    }
}
BENCHMARK(BM_XmlImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_XmllintNoout(benchmark::State& state)
{
    const std::string command = "xmllint --noout '" + Files().xml + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed");
}
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
