// Appending: whether an existing database may take the export, and its tables brought into line
// with the export's columns.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/FieldTypes.h"
#include "platform/office/dao/Identifiers.h"

#include <algorithm>

namespace merrowbind::database {

using platform::box::Icon;
using namespace platform::dao;
using xml::ToUpperAscii;
using xml::TrimValue;

namespace {

// A table an export can extend: a plain table whose every column name the export could write (a
// field list is one line, so no name of it holds a line end).
void CheckAppendable(Database& db, std::string_view table)
{
    if (!db.IsPlainTable(table))
        throw DaoError(ErrItemNotFound, "Table " + std::string(table) + " is not a plain table.");
    for (const Field& field : db.Fields(table))
        if (field.Name.find_first_of("\r\n") != std::string::npos)
            throw DaoError(ErrItemNotFound, "Table " + std::string(table) + " has a column no export writes.");
}

// Puts a name with a space or a slash in brackets, so File Size becomes [File Size]; other names
// stay as they are.
std::string NameForm(const std::string& name)
{
    return name.find_first_of(" /") != std::string::npos ? "[" + name + "]" : name;
}

} // namespace

// Any exception, from the open or from either table check, counts as no. RunAppendChain asks this
// first, so a foreign file is turned away before fnIsValidAppendFile can show its box.
bool ClsExportAppend::fnIsQuiddexDatabase() const
{
    try {
        const std::unique_ptr<Database> db = Database::Open(DBFileName);
        CheckAppendable(*db, DataTable);
        CheckAppendable(*db, ParamTable);
        return true;
    } catch (...) {
        return false;
    }
}

// Accepts the file when the inspection type stored in its parameter table equals the one being
// exported, spaces around it and case aside. A mismatch returns false without a message, which the
// caller supplies; an exception is shown here by its description. The connection is local and gone
// before RunAppendChain opens Db.
bool ClsExportAppend::fnIsValidAppendFile()
{
    try {
        // With no file name there is nothing to open, and the answer is yes.
        if (DBFileName.empty())
            return true;
        const std::unique_ptr<Database> db = Database::Open(DBFileName);
        CheckAppendable(*db, DataTable);
        CheckAppendable(*db, ParamTable);
        Recordset rows(*db, ParamTable);
        const std::string type = ToUpperAscii(TrimValue(ValueText(rows.GetValue("Inspection Type"))));
        return type == ToUpperAscii(TrimValue(pub_str_InspectionType));
    } catch (...) {
        const Failure failure = CaughtFailure();
        ErrorMessage = RunTimeErrorText(failure);
        ShowBox(failure.description);
        return false;
    }
}

// Needs Db open. Returns 0 when both tables are there, otherwise a positive number with the reason
// in ErrorMessage. ErrorLevel is handed back to Fail as the level, so it keeps its value.
int16_t ClsExportAppend::fnCheckTables()
{
    ErrorMessage.clear();
    try {
        if (Db->TableDefs().empty())
            return Fail(1, ErrorLevel, "No Tables in the DB");
        if (!Db->HasTable(DataTable))
            return Fail(1, ErrorLevel, "<Quiddex> Table Not Found in the DB");
        if (!Db->HasTable(ParamTable))
            return Fail(1, ErrorLevel, "<Quiddex Parameters> Table Not Found in the DB");
        return 0;
    } catch (...) {
        const Failure failure = CaughtFailure();
        ErrorMessage = RunTimeErrorText(failure);
        // The caller tests for a result above 0, so a failure numbered 0 or below becomes 1, and
        // one above 32767 is held there instead of wrapping negative in the cast.
        return static_cast<int16_t>(std::clamp<int32_t>(failure.number, 1, INT16_MAX));
    }
}

// Adds the export columns the data table lacks, then renumbers the column positions, which it
// leaves alone when nothing was missing. Works on the open Db, inside the transaction
// RunAppendChain has begun.
bool ClsExportAppend::fnAlignDataTable()
{
    ErrorMessage.clear();
    try {
        Tdf = std::string(DataTable);
        TableColNames.clear();
        // Inspection_ID is left out, so TableColCount is one below the table's real width when
        // that column exists.
        for (const Field& field : Db->Fields(*Tdf))
            if (field.Name != "Inspection_ID")
                TableColNames.push_back(NameForm(field.Name));
        TableColCount = static_cast<int16_t>(TableColNames.size());
        // Names are compared without their brackets and without regard to case.
        MissingColNames.clear();
        // FieldColCount sets the bound, so ExportColNames must hold at least that many names.
        for (size_t i = 0; i < static_cast<size_t>(FieldColCount); ++i) {
            const std::string& column = ExportColNames[i];
            const bool present =
                std::ranges::any_of(TableColNames, [&](const std::string& name) { return SameName(name, column); });
            if (!present)
                MissingColNames.push_back(column);
        }
        MissingColCount = static_cast<int16_t>(MissingColNames.size());
        Tdf.reset();
        // Called even with nothing missing: it then runs no statement and returns true.
        if (!fnAddMissingDataColumns()) {
            if (ErrorMessage.empty())
                ErrorMessage = RunTimeErrorText({});
            return false;
        }
        if (MissingColCount == 0)
            return true;
        Tdf = std::string(DataTable);
        // Read again after the additions, so the new columns get positions too.
        const std::vector<Field> fields = Db->Fields(*Tdf);
        const auto inMaster = [&](const std::string& name) {
            return std::ranges::any_of(MasterPropNames,
                                       [&](const std::string& m) { return ToUpperAscii(m) == ToUpperAscii(name); });
        };
        // Columns the property master does not name are numbered from 0 in table order. For a
        // table Inspection_ID, X, B, A and a master listing A, B, they take 0 and 1, then A takes
        // 2 and B takes 3.
        Counter = 0;
        for (const Field& field : fields)
            if (!inMaster(field.Name))
                Db->SetProperty(*Tdf, field.Name, "OrdinalPosition", FieldType::Integer, Value(int64_t{Counter++}));
        Counter = 2;
        for (const std::string& master : MasterPropNames) {
            // Stops once Counter reaches the number of columns, so the last position given here is
            // that number less one.
            if (Counter == static_cast<int16_t>(fields.size()))
                break;
            // Only the field's name is upper-cased, so this match relies on MasterPropNames being
            // held in upper case.
            const auto field =
                std::ranges::find_if(fields, [&](const Field& f) { return ToUpperAscii(f.Name) == master; });
            if (field != fields.end())
                Db->SetProperty(*Tdf, field->Name, "OrdinalPosition", FieldType::Integer, Value(int64_t{Counter++}));
        }
        Tdf.reset();
        return true;
    } catch (...) {
        if (ErrorMessage.empty())
            ErrorMessage = RunTimeErrorText(CaughtFailure());
        return false;
    }
}

// Runs one statement per missing column and stops at the first that fails. It shows no box: the
// message travels in ErrorMessage through fnAlignDataTable to RunAppendChain.
bool ClsExportAppend::fnAddMissingDataColumns()
{
    ErrorMessage.clear();
    try {
        for (const std::string& name : MissingColNames)
            Db->Execute("Alter Table " + QuoteIdentifier(DataTable) + " ADD Column " + ColumnDefinition(name, false)
                        + ";");
        return true;
    } catch (...) {
        ErrorMessage = RunTimeErrorText(CaughtFailure());
        return false;
    }
}

// Brings an older parameter table up to the names in ParamColNames, compared trimmed and without
// regard to case. Unlike fnAddMissingDataColumns it shows its own failure, since RunAppendChain
// then returns without a box.
bool ClsExportAppend::fnAddMissingParamColumns()
{
    ErrorMessage.clear();
    try {
        std::vector<std::string> names;
        for (const Field& field : Db->Fields(ParamTable))
            names.push_back(ToUpperAscii(TrimValue(field.Name)));
        for (const std::string& column : ParamColNames) {
            const std::string wanted = ToUpperAscii(TrimValue(column));
            // The new column allows nulls because the rows already in the table have no value for
            // it.
            if (std::ranges::find(names, wanted) == names.end())
                Db->Execute("Alter Table " + QuoteIdentifier(ParamTable) + "  ADD Column "
                            + QuoteIdentifier(TrimValue(column)) + " VARCHAR(255) NULL " + ";");
        }
        return true;
    } catch (...) {
        ErrorMessage = RunTimeErrorText(CaughtFailure());
        ShowBox(ErrorMessage, Icon::Critical);
        return false;
    }
}

} // namespace merrowbind::database
