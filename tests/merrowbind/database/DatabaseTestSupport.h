// Helpers of the database class's tests: the export input files (the golden files of the export
// tests, or written here), an object with the program's puts, and sqlite3's reading of a database.
#pragma once

#include "merrowbind/xml/XmlTestSupport.h"

#include "merrowbind/database/ClsExportAppend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbtest {

using merrowbind::database::ClsExportAppend;
using xmltest::BoxRecorder;
using xmltest::ReadAll;
using xmltest::WriteAll;

inline std::string Fixture(std::string_view name)
{
    return std::string(QDX_FIXTURES_DIR) + "/export/" + std::string(name);
}

inline std::string InstalledMaster()
{
    return std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt";
}

// sqlite3's output for a query on the database (read only), rows on lines, columns joined by "|".
inline std::string Sql(const std::string& db, std::string_view query)
{
    return testsupport::RunTool("sqlite3 -batch -readonly " + testsupport::ShellQuote(db) + " "
                                + testsupport::ShellQuote(query) + " 2>&1")
        .output;
}

// The whole database as SQL text, for comparing before and after.
inline std::string Dump(const std::string& db)
{
    return Sql(db, ".dump");
}

// One data line as the program writes it: every cell quoted, TAB between.
inline std::string Line(const std::vector<std::string>& cells)
{
    std::string line;
    for (const std::string& cell : cells)
        line += (line.empty() ? "" : "\t") + xmltest::Cell(cell);
    return line + "\n";
}

class DatabaseTest : public ::testing::Test {
protected:
    // The golden files of one small result: folder "/data", five columns and the trailing three.
    void UseGoldenInputs()
    {
        fieldList_ = Fixture("ExportFieldList-comma.txt");
        params_ = Fixture("ExportParameters-comma.txt");
        data_ = Fixture("Export-access.txt");
    }
    // Inputs written here: the field list items, the parameters line and the data lines.
    void WriteInputs(const std::string& fieldList, const std::string& paramsLine, const std::string& data)
    {
        fieldList_ = temp_.File("ExportFieldList.txt");
        params_ = temp_.File("ExportParameters.txt");
        data_ = temp_.File("Export.txt");
        WriteAll(fieldList_, fieldList + "\n");
        WriteAll(params_, paramsLine + "\n");
        WriteAll(data_, data);
    }

    // An object with the program's puts.
    void Prepare(ClsExportAppend& o, std::string_view mode = "Overwrite", std::string_view type = "File System",
                 std::string_view showHlink = "0", std::string_view relative = "0") const
    {
        o.DBFileName = db_;
        o.AppOvrUpd = mode;
        o.ExportParameterFileName = params_;
        o.DetailFileName = data_;
        o.FilePropMaster = master_;
        o.HeaderFileName = fieldList_;
        o.ErrorMessage.clear();
        o.pub_str_ShowHlink = showHlink;
        o.pub_str_RHlink = relative;
        o.pub_str_InspectionType = type;
    }

    int16_t Export(std::string_view mode = "Overwrite", std::string_view type = "File System",
                   std::string_view showHlink = "0", std::string_view relative = "0")
    {
        ClsExportAppend o;
        Prepare(o, mode, type, showHlink, relative);
        const int16_t result = o.ExportAccess();
        message_ = o.ErrorMessage;
        level_ = o.ErrorLevel;
        return result;
    }

    testsupport::TempFolder temp_;
    std::string db_ = temp_.File("Qdx.db");
    std::string master_ = InstalledMaster();
    std::string fieldList_, params_, data_;
    std::string message_;
    int16_t level_ = 0;
    BoxRecorder boxes_;
};

} // namespace dbtest
