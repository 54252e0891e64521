// The rows and columns of the export, as the tools beside the exports take them: the data table
// of one database export of the session's tree (run once, outside every timing) dumped by sqlite3
// into a CSV file with its header line, and the table's own CREATE statement, so that a tool's
// side writes what ours writes, value for value.
#pragma once

#include "CommandRuns.h"
#include "CommandSession.h"

#include "export/access/AccessDataExporter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace commandbench {

// File > Export > Access into `file`, a new database or appended onto the one there.
inline std::string ExportDatabase(const std::string& file, bool append)
{
    Session& session = TheSession();
    session.anchor->AccessExport.AccessFile = file;
    session.anchor->AccessExport.AccessRight = append ? 1 : 0;
    return RunScripted([&session] {
        ExportOptionsState options;
        AccessDataExporter exporter;
        return RunAccessExport(session.Document(), options, exporter);
    });
}

// What the shell command printed; the bench stops when it failed.
inline std::string OutputOf(const std::string& command)
{
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        std::abort();
    char chunk[4096];
    for (std::size_t read = 0; (read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, read);
    if (::pclose(pipe) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::abort();
    }
    return output;
}

struct ExportedRows {
    std::string csv;    // the header line, then one line a row
    std::string schema; // CREATE TABLE "Quiddex" (...)
    int columns = 0;

    ExportedRows()
    {
        const std::string db = TheSession().WorkFile("rows.db");
        csv = TheSession().WorkFile("rows.csv");
        if (const std::string failed = ExportDatabase(db, false); !failed.empty()) {
            std::fprintf(stderr, "The database export failed: %s\n", failed.c_str());
            std::abort();
        }
        OutputOf("sqlite3 -csv -header " + Quoted(db) + " 'SELECT * FROM \"Quiddex\"' > " + Quoted(csv));
        schema = OutputOf("sqlite3 " + Quoted(db) + " \"SELECT sql FROM sqlite_master WHERE name = 'Quiddex'\"");
        while (!schema.empty() && (schema.back() == '\n' || schema.back() == '\r'))
            schema.pop_back();
        columns =
            std::stoi(OutputOf("sqlite3 " + Quoted(db) + " \"SELECT count(*) FROM pragma_table_info('Quiddex')\""));
    }
};

inline const ExportedRows& TheExportedRows()
{
    static const ExportedRows rows;
    return rows;
}

} // namespace commandbench
