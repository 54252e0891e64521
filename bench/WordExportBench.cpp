// The Word export of the tree a user inspected with the columns a user picks, the location and the
// file type shown, into a new document; the peak resident size beside what the inspected tree
// holds. Beside it, python-docx writing the same paragraphs (the lines of the export data file the
// export leaves behind) in the same data font. Goal: the export holds at most twice the inspected
// tree's size beyond it.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/word/WordExporter.h"
#include "platform/office/word/WordAutomation.h"

namespace {

using namespace exportbench;

void BM_WordExport(benchmark::State& state)
{
    Session& session = TheSession();
    static const platform::com::BuiltInClassRegistration word = platform::office::word::RegisterWordApplicationClass();
    session.anchor->WordFile = session.WorkFile("export.docx");
    session.anchor->WordAccessRight = 0;
    session.anchor->LocationOption = 2;
    session.anchor->ShowWordFileType = true;
    const std::string command = std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/python_docx_write.py' "
        + Quoted(session.anchor->ExportDataPath) + " " + Quoted(session.WorkFile("python-docx.docx"));
    RunPair(state, "python_docx",
            {nullptr,
             [&session] {
                 const ExportDocument document = session.Document();
                 WordExporter exporter(&document, TheExportSettings());
                 if (exporter.Run() != 1)
                     std::abort();
             },
             nullptr, command},
            1);
}
BENCHMARK(BM_WordExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
