// A piece of File > Export > XML, to find where its time goes: the exporter alone on the session's
// tree (CommandSession.h), the text files and the library writing the document and its
// stylesheet, without the command frame's boxes and without the page written after them; new and
// appended onto a document of one. Beside it, xmllint --noout reading the document written.
#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/xml/XmlExporter.h"

namespace {

using namespace commandbench;

std::string ExportXml(const std::string& file, bool append)
{
    Session& session = TheSession();
    session.anchor->XmlExport.XmlFile = file;
    session.anchor->XmlExport.BrowserIsVersion6 = true;
    session.anchor->AccessExport.AccessRight = append ? 1 : 0;
    XmlExporter exporter(session.Document(), TheExportSettings());
    return exporter.Run(nullptr, "") ? std::string() : std::string("the exporter failed");
}

void BM_PieceXmlExporterNew(benchmark::State& state)
{
    const std::string xml = TheSession().WorkFile("piece-new.xml");
    RunCommandPairs(
        state,
        {"xmllint", nullptr, [xml] { return ExportXml(xml, false); }, nullptr, "xmllint --noout " + Quoted(xml)});
}
BENCHMARK(BM_PieceXmlExporterNew)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_PieceXmlExporterAppend(benchmark::State& state)
{
    const std::string xml = TheSession().WorkFile("piece-appended.xml");
    RunCommandPairs(state,
                    {"xmllint",
                     [xml] {
                         if (!ExportXml(xml, false).empty())
                             std::abort();
                     },
                     [xml] { return ExportXml(xml, true); }, nullptr, "xmllint --noout " + Quoted(xml)});
}
BENCHMARK(BM_PieceXmlExporterAppend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
