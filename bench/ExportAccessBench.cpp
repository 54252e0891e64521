// The database export as the user runs it: the tree a user inspected (ExportBenchSupport.h), the
// columns a user picks, the program's exporter writing its text files and the library writing the
// rows, into a new database and appended onto one holding the same export. Beside it, find printing
// the same rows once (outside the timing: ours reads a tree in memory, not the disk) and sqlite3
// .import putting them into a table of as many columns, in its own transaction, new and appended
// the same way. Each side's time holds its opening: ours binds the library and opens the database,
// the tool's starts sqlite3.
//
// What each side writes, one row per file and folder (105,001 rows):
//   ours: 15 columns: the inspection id, the index tag, FILE_NAME as a link (name#path#), the type's
//     name, the location, the size, the three dates (ISO text), title, subject and author (empty for
//     plain files), then the helpers: the type code, the path and the path in the tree; and the
//     parameters row and the column properties.
//   sqlite3: the same 15 columns from find: 1, the depth, name#path#, the type letter, the folder,
//     the size, the three dates, three empty cells, the type letter, the path and the path below the
//     inspected folder. find knows no office properties; they are empty on both sides here.
// Goal: ratio_to_sqlite3_import at most 1.3 for both.
#include "export/frame/ExportCommandFrame.h"
#include "ExportBenchSupport.h"

#include "export/access/AccessExporter.h"

#include <filesystem>

namespace {

using namespace exportbench;

// Five runs a side: the machine is shared, and the median of more runs moves less.
constexpr int Runs = 5;

void ExportDatabase(bool append)
{
    Session& session = TheSession();
    session.anchor->AccessRight = append ? 1 : 0;
    AccessExporter exporter(session.Document(), TheExportSettings());
    if (exporter.Run(nullptr, "") != 0)
        std::abort();
}

// find's rows of the tree, saved once outside every timing: our side exports a tree in memory,
// so the tool's side reads rows at hand and does not walk the disk either.
const std::string& FindRows()
{
    static const std::string rows = [] {
        const std::string saved = TheSession().WorkFile("find-rows.tsv");
        const std::string command = "find " + Quoted(BenchTree().tree.string())
            + " -printf "
              "'1\\t%d\\t%f#%p#\\t%y\\t%h\\t%s\\t%CY-%Cm-%Cd\\t%TY-%Tm-%Td\\t%AY-%Am-%Ad\\t\\t\\t\\t%y\\t%p\\t%P\\n' > "
            + Quoted(saved);
        if (std::system(command.c_str()) != 0)
            std::abort();
        return saved;
    }();
    return rows;
}

// sqlite3 started, the table made when the database has none, and .import of the saved rows in
// its own one transaction.
std::string Import(const std::string& db)
{
    return "sqlite3 -batch " + Quoted(db)
        + " 'CREATE TABLE IF NOT EXISTS Quiddex (id, tag, name, type, location, size, created, modified, accessed,"
          " title, subject, author, type_code, path, tree_path)' '.mode tabs' '.import "
        + FindRows() + " Quiddex'";
}

void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void BM_DatabaseExportNew(benchmark::State& state)
{
    Session& session = TheSession();
    const std::string db = session.WorkFile("new.db"), theirs = session.WorkFile("imported-new.db");
    session.anchor->AccessFile = db;
    RunPair(state, "sqlite3_import",
            {[db] { Remove(db); }, [] { ExportDatabase(false); }, [theirs] { Remove(theirs); }, Import(theirs)}, Runs);
}
BENCHMARK(BM_DatabaseExportNew)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Each run appends one export onto a database holding one; the tool's side appends its rows onto
// a table holding them once.
void BM_DatabaseExportAppend(benchmark::State& state)
{
    Session& session = TheSession();
    const std::string db = session.WorkFile("appended.db"), theirs = session.WorkFile("imported-appended.db");
    session.anchor->AccessFile = db;
    const std::string command = Import(theirs);
    RunPair(state, "sqlite3_import",
            {[db] {
                 Remove(db);
                 ExportDatabase(false);
             },
             [] { ExportDatabase(true); },
             [theirs, command] {
                 Remove(theirs);
                 if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
                     std::abort();
             },
             command},
            Runs);
}
BENCHMARK(BM_DatabaseExportAppend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
