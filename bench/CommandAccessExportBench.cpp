// File > Export > Access as a user runs it on the session's tree (CommandSession.h), into a new
// database and appended onto one holding the same export: the export command frame with its
// options answered, the text files, the library writing the rows, the result box. Beside it,
// sqlite3 .import of a CSV of the same rows and columns (ExportedRows.h) into a table of the
// same declaration, with the journal and sync pragmas our database takes, in .import's one
// transaction; new and appended the same way. Goal: ratio_to_sqlite3_import at most 1.5 for both.
#include "ExportedRows.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace commandbench;

void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The tool's script: the pragmas, the table when it is new, the import.
std::string SqliteScript(const std::string& name, bool create)
{
    const ExportedRows& rows = TheExportedRows();
    const std::string script = TheSession().WorkFile(name);
    std::ofstream(script) << "PRAGMA journal_mode = MEMORY;\nPRAGMA synchronous = OFF;\n"
                          << (create ? rows.schema + ";\n" : "") << ".import --csv --skip 1 " << rows.csv
                          << " Quiddex\n";
    return script;
}

std::string Import(const std::string& db, const std::string& script)
{
    return "sqlite3 -batch " + Quoted(db) + " < " + Quoted(script) + " > /dev/null";
}

void BM_CommandAccessExportNew(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("new.db"), theirs = TheSession().WorkFile("sqlite3-new.db");
    const CommandPair pair{"sqlite3_import", [ours] { Remove(ours); }, [ours] { return ExportDatabase(ours, false); },
                           [theirs] { Remove(theirs); }, Import(theirs, SqliteScript("sqlite3-new.sql", true))};
    RunCommandPairs(state, pair);
    state.counters["rows"] = TheSession().Nodes();
    state.counters["columns"] = TheExportedRows().columns;
}
BENCHMARK(BM_CommandAccessExportNew)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Each run appends one export onto a database holding one; the tool's side appends its rows onto
// a table holding them once.
void BM_CommandAccessExportAppend(benchmark::State& state)
{
    const std::string ours = TheSession().WorkFile("appended.db"),
                      theirs = TheSession().WorkFile("sqlite3-appended.db");
    const std::string first = Import(theirs, SqliteScript("sqlite3-first.sql", true));
    const CommandPair pair{"sqlite3_import",
                           [ours] {
                               Remove(ours);
                               if (!ExportDatabase(ours, false).empty())
                                   std::abort();
                           },
                           [ours] { return ExportDatabase(ours, true); },
                           [theirs, first] {
                               Remove(theirs);
                               if (std::system(first.c_str()) != 0)
                                   std::abort();
                           },
                           Import(theirs, SqliteScript("sqlite3-append.sql", false))};
    RunCommandPairs(state, pair);
    state.counters["rows"] = TheSession().Nodes();
    state.counters["columns"] = TheExportedRows().columns;
}
BENCHMARK(BM_CommandAccessExportAppend)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
