// The imports of the tree a user inspected, exported once both ways with the columns a user picks:
// the workbook import beside openpyxl's read-only load reading every value of the two sheets the
// import reads (the summary with the field list, and the data), and the XML import beside xmllint --noout on the same document. Goals:
// ratio_to_openpyxl at most 1.5, ratio_to_xmllint at most 1.5.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/excel/RunExcelExport.h"
#include "export/xml/XmlExporter.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"

namespace {

using namespace exportbench;

struct Exported {
    std::string workbook = TheSession().WorkFile("import.xlsx");
    std::string xml = TheSession().WorkFile("import.xml");

    Exported()
    {
        Session& session = TheSession();
        session.anchor->ExcelFile = workbook;
        ExcelExportOptionsState options;
        RunExcelExport(session.Document(), options, TheExportSettings(), nullptr);
        session.anchor->XmlFile = xml;
        session.anchor->BrowserIsVersion6 = true;
        session.anchor->ShowFilesInXml = true;
        XmlExporter exporter(session.Document(), TheExportSettings());
        exporter.Run(nullptr, "");
    }
};

const Exported& Files()
{
    static const Exported exported;
    return exported;
}

template <class Import>
void RunImport(Import&& import)
{
    CountedRef<AttributeTemplate> catalogue;
    if (import(catalogue) != 0)
        std::abort();
    TheSession().anchor->PendingResult.Reset();
}

void BM_ExcelImport(benchmark::State& state)
{
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl, sys; b = openpyxl.load_workbook(sys.argv[1], "
        "read_only=True); [r for s in b.worksheets[:2] for r in s.iter_rows(values_only=True)]\" "
        + Quoted(Files().workbook);
    RunPair(state, "openpyxl",
            {nullptr,
             [] { RunImport([](CountedRef<AttributeTemplate>& c) { return RunExcelImport(Files().workbook, c); }); },
             nullptr, command});
}
BENCHMARK(BM_ExcelImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_XmlImport(benchmark::State& state)
{
    RunPair(state, "xmllint",
            {nullptr, [] { RunImport([](CountedRef<AttributeTemplate>& c) { return RunXmlImport(Files().xml, c); }); },
             nullptr, "xmllint --noout " + Quoted(Files().xml)});
}
BENCHMARK(BM_XmlImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
