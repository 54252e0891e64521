// File > Export > XML, the data-view page and File > Import of the document, as a user runs them
// on the session's tree (CommandSession.h), files shown.
// - The export, new and appended onto a document of one: the browser check, the options answered,
//   the text files, the library writing the document and its stylesheet, the result box, then the
//   page a browser shows written beside it, all before the command returns. Beside it, xmllint
//   --noout reading the document written. until_box_ms is the time to the result box (the export
//   without the page), box_ratio_to_xmllint its ratio. Goal: ratio_to_xmllint at most 1.5.
// - The page: what the export runs after its result box, over the exported document; beside it,
//   xsltproc of the same stylesheet over the same document. Goals: ratio_to_xsltproc at most 1,
//   rss_ratio_to_xsltproc at most 1.5.
// - The import of the exported document into a pending result, as the command runs it once its
//   file dialog has given the path; beside it, xmllint --noout of the document. Goal:
//   ratio_to_xmllint at most 1.5.
#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/xml/XmlDataExporter.h"
#include "operations/import/ImportXML.h"
#include "platform/xml/PageRenderer.h"
#include "shared/base/FileUtilities.h"
#include "support/AnchorImportContext.h"

#include <chrono>
#include <filesystem>

namespace {

using namespace commandbench;

// The scripted boxes, with the moment the first box came up.
class TimedBoxes : public testsupport::ScriptedUserInterface {
public:
    BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                      BoxIcon icon) override
    {
        if (!firstBox)
            firstBox = std::chrono::steady_clock::now();
        return ScriptedUserInterface::ShowBox(caption, text, owner, buttons, icon);
    }
    std::optional<std::chrono::steady_clock::time_point> firstBox;
};

// The seconds from each export's call to its result box.
std::vector<double>& UntilBox()
{
    static std::vector<double> seconds;
    return seconds;
}

std::string ExportXml(const std::string& file, bool append)
{
    Session& session = TheSession();
    session.anchor->XmlExport.XmlFile = file;
    session.anchor->XmlExport.ShowFilesInXml = true;
    session.anchor->AccessExport.AccessRight = append ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    TimedBoxes boxes;
    ExportOptionsState options;
    XmlDataExporter exporter;
    const int status = RunXmlExport(session.Document(), options, exporter);
    if (std::string shown = FailureShown(boxes); !shown.empty())
        return shown;
    if (status != 0 || !boxes.firstBox)
        return "it ended with " + std::to_string(status) + " and no result box";
    UntilBox().push_back(benchtools::Seconds(*boxes.firstBox - start));
    return {};
}

void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string Xmllint(const std::string& xml)
{
    return "xmllint --noout " + Quoted(xml);
}

void ReportUntilBox(benchmark::State& state)
{
    const double untilBox = benchtools::Median(UntilBox());
    state.counters["until_box_ms"] = untilBox * 1000;
    if (state.counters.count("xmllint_ms") > 0 && state.counters["xmllint_ms"] > 0)
        state.counters["box_ratio_to_xmllint"] = untilBox * 1000 / state.counters["xmllint_ms"];
    state.counters["rows"] = TheSession().Nodes();
    UntilBox().clear();
}

void BM_CommandXMLExport(benchmark::State& state)
{
    const std::string xml = TheSession().WorkFile("export.xml");
    const CommandPair pair{"xmllint", [xml] { Remove(xml); }, [xml] { return ExportXml(xml, false); }, nullptr,
                           Xmllint(xml)};
    RunCommandPairs(state, pair);
    ReportUntilBox(state);
}
BENCHMARK(BM_CommandXMLExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Each run appends one inspection onto a document of one; xmllint reads the document of two.
void BM_CommandXMLExportAppend(benchmark::State& state)
{
    const std::string xml = TheSession().WorkFile("appended.xml");
    const CommandPair pair{"xmllint",
                           [xml] {
                               Remove(xml);
                               if (!ExportXml(xml, false).empty())
                                   std::abort();
                               UntilBox().pop_back();
                           },
                           [xml] { return ExportXml(xml, true); }, nullptr, Xmllint(xml)};
    RunCommandPairs(state, pair);
    ReportUntilBox(state);
}
BENCHMARK(BM_CommandXMLExportAppend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A document of one export, written once outside every timing, with its stylesheet beside it.
const std::string& ExportedDocument()
{
    static const std::string xml = [] {
        const std::string file = TheSession().WorkFile("exported.xml");
        if (const std::string failed = ExportXml(file, false); !failed.empty()) {
            std::fprintf(stderr, "The XML export failed: %s\n", failed.c_str());
            std::abort();
        }
        UntilBox().clear();
        return file;
    }();
    return xml;
}

void BM_CommandDataViewPage(benchmark::State& state)
{
    const std::string& xml = ExportedDocument();
    const std::string page = platform::xml::RenderedPagePath(xml);
    const std::string stylesheet =
        (std::filesystem::path(xml).parent_path() / platform::xml::StylesheetHref(xml).value_or("")).string();
    const std::string theirs = TheSession().WorkFile("xsltproc.html");
    const CommandPair pair{"xsltproc", [page] { Remove(page); },
                           [&xml] { return RunScripted([&xml] { return WriteRenderedPage(xml); }); },
                           [theirs] { Remove(theirs); },
                           "xsltproc --nonet -o " + Quoted(theirs) + " " + Quoted(stylesheet) + " " + Quoted(xml)};
    RunCommandPairs(state, pair);
    state.counters["xml_bytes"] = static_cast<double>(std::filesystem::file_size(xml));
    state.counters["page_bytes"] = static_cast<double>(std::filesystem::file_size(page));
    state.counters["xsltproc_page_bytes"] = static_cast<double>(std::filesystem::file_size(theirs));
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandDataViewPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_CommandXMLImport(benchmark::State& state)
{
    const std::string& xml = ExportedDocument();
    int imported = 0;
    const CommandPair pair{"xmllint", [&imported] { imported = TakePendingNodes(); },
                           [&xml] {
                               return RunScripted([&xml] {
                                   CountedRef<AttributeTemplate> catalogue;
                                   return RunXmlImport(xml, catalogue,
                                                       testsupport::ImportContextOf(*TheSession().anchor));
                               });
                           },
                           nullptr, Xmllint(xml)};
    RunCommandPairs(state, pair);
    imported = TakePendingNodes();
    state.counters["imported_nodes"] = imported;
    state.counters["xml_bytes"] = static_cast<double>(std::filesystem::file_size(xml));
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandXMLImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
