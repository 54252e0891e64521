// File > Export > Word as a user runs it on the session's tree (CommandSession.h): the options
// answered, a new document with the location and the file type shown, its progress, the result
// box. Beside it, python-docx writing the same paragraphs (the lines of the export data file the
// export leaves behind) in the same data font.
#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/word/WordExport.h"

#include <filesystem>

namespace {

using namespace commandbench;

std::string ExportWord(const std::string& file)
{
    Session& session = TheSession();
    session.anchor->WordExport.WordFile = file;
    session.anchor->WordExport.WordAccessRight = 0;
    session.anchor->WordExport.ShowWordFileType = true;
    session.anchor->XmlExport.LocationOption = 2;
    return RunScripted([&session] {
        WordExportOptionsState options;
        WordExport exporter;
        return RunWordExport(session.Document(), options, exporter);
    });
}

void BM_CommandWordExport(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("export.docx");
    const std::string theirs = TheSession().WorkFile("python-docx.docx");
    const std::string command = std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/python_docx_write.py' "
        + Quoted(TheSession().anchor->Folders.ExportDataPath) + " " + Quoted(theirs);
    const CommandPair pair{"python_docx",
                           [ours] {
                               std::error_code ignored;
                               std::filesystem::remove(ours, ignored);
                           },
                           [ours] { return ExportWord(ours); }, nullptr, command};
    RunCommandPairs(state, pair);
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandWordExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
