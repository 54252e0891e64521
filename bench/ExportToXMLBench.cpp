// The XML export as the user runs it: the tree a user inspected (ExportBenchSupport.h), the
// columns a user picks (name, type, location, size, dates and office properties), the program's
// exporter writing its text files and the library writing the document and the view the export
// opens (the stylesheet with its companion folder), into a new document and appended onto one;
// beside xmllint --noout reading the document written. Goals: ratio_to_xmllint at most 2 for a new
// document, 1.5 for an appended one.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/xml/XmlExporter.h"
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/FolderViews.h"

namespace {

using namespace exportbench;

void ExportXml(bool append)
{
    static const bool views = [] {
        merrowbind::views::InstallFolderViews();
        merrowbind::views::ReplacePageFilesFolder(std::string(QDX_HOME_SOURCE) + "/Export/");
        return true;
    }();
    (void)views;
    Session& session = TheSession();
    session.anchor->AccessRight = append ? 1 : 0;
    session.anchor->BrowserIsVersion6 = true;
    session.anchor->ShowFilesInXml = true;
    XmlExporter exporter(session.Document(), TheExportSettings());
    if (!exporter.Run(nullptr, ""))
        std::abort();
}

void BM_XmlExportNew(benchmark::State& state)
{
    Session& session = TheSession();
    const std::string xml = session.WorkFile("new.xml");
    session.anchor->XmlFile = xml;
    RunPair(state, "xmllint", {nullptr, [] { ExportXml(false); }, nullptr, "xmllint --noout " + Quoted(xml)});
}
BENCHMARK(BM_XmlExportNew)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Each run appends one inspection onto a document of one, and xmllint reads the document of two.
void BM_XmlExportAppend(benchmark::State& state)
{
    Session& session = TheSession();
    const std::string xml = session.WorkFile("appended.xml");
    session.anchor->XmlFile = xml;
    RunPair(state, "xmllint",
            {[] { ExportXml(false); }, [] { ExportXml(true); }, nullptr, "xmllint --noout " + Quoted(xml)});
}
BENCHMARK(BM_XmlExportAppend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
