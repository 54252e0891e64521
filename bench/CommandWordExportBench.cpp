// File > Export > Word as a user runs it on the session's tree (CommandSession.h): the options
// answered, a new document with the location and the file type shown, its progress, the result
// box. Beside it, python-docx writing the same paragraphs (the lines of the export data file the
// export leaves behind) in the same data font; appended onto a document of one export, beside
// python-docx writing the lines twice.
#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/word/WordExport.h"

#include <filesystem>

namespace {

using namespace commandbench;

std::string ExportWord(const std::string& file, bool append = false)
{
    Session& session = TheSession();
    session.anchor->WordExport.WordFile = file;
    session.anchor->WordExport.WordAccessRight = append ? 1 : 0;
    session.anchor->WordExport.ShowWordFileType = true;
    session.anchor->XmlExport.LocationOption = 2;
    return RunScripted([&session] {
        WordExportOptionsState options;
        WordExport exporter;
        return RunWordExport(session.Document(), options, exporter);
    });
}

// One pair unless QDX_BENCH_RUNS asks for more: python-docx takes minutes and gigabytes for the
// lines of the full tree.
constexpr int Pairs = 1;

void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// python-docx writing the lines of the export data file `times` times.
std::string PythonDocx(const std::string& document, int times)
{
    return std::string("/usr/bin/python3 '") + QDX_BENCH_TOOLS + "/python_docx_write.py' "
        + Quoted(TheSession().anchor->Folders.ExportDataPath) + " " + Quoted(document) + " " + std::to_string(times);
}

void BM_CommandWordExport(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("export.docx");
    const CommandPair pair{"python_docx", [ours] { Remove(ours); }, [ours] { return ExportWord(ours); }, nullptr,
                           PythonDocx(TheSession().WorkFile("python-docx.docx"), 1)};
    RunCommandPairs(state, pair, Pairs);
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandWordExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Each run appends one export onto a document holding one; python-docx writes the lines twice.
void BM_CommandWordExportAppend(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("appended.docx");
    const CommandPair pair{"python_docx",
                           [ours] {
                               Remove(ours);
                               if (!ExportWord(ours).empty())
                                   std::abort();
                           },
                           [ours] { return ExportWord(ours, true); }, nullptr,
                           PythonDocx(TheSession().WorkFile("python-docx-appended.docx"), 2)};
    RunCommandPairs(state, pair, Pairs);
    state.counters["rows"] = TheSession().Nodes();
}
BENCHMARK(BM_CommandWordExportAppend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
