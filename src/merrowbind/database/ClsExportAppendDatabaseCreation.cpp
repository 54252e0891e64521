// The new database: its data table, its parameters table and the properties of its columns.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "merrowbind/database/MasterType.h"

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

// The column type of a master type code; a code that names no type is taken as text.
std::string_view MasterTypeText(int16_t code)
{
    // Each text starts with a space because ColumnDefinition joins it directly to the quoted name.
    switch (static_cast<MasterType>(code)) {
    case MasterType::SmallInteger: return " SMALLINT NULL ";
    case MasterType::Integer: return " INTEGER ";
    case MasterType::YesNo: return " BIT";
    case MasterType::Date: return " DATE ";
    case MasterType::DateAndTime: return " DATETIME ";
    default: return " VARCHAR(255) NULL ";
    }
}

bool NeedsMemo(const std::string& name)
{
    // The words may stand anywhere in the name and in any case, so "Mail_Body_2" gets a memo
    // column as well, free of the 255 character limit of the text type.
    const std::string upper = ToUpperAscii(name);
    return std::ranges::any_of(std::initializer_list<std::string_view>{"FILE_NAME", "FILE_LOCATION", "MAIL_BODY"},
                               [&](std::string_view word) { return upper.find(word) != std::string::npos; });
}

// These must stay the same names that ReadFieldList appends to the export columns, or the columns
// will not be found for hiding.
constexpr std::array<const char*, 3> HelperColumns{"F_T_H", "F_L_H", "T_P_H"};

} // namespace

// The definition of one column: its quoted name and its type by the memo rule (when asked for),
// then the master's type code of the name, else text.
std::string ClsExportAppend::ColumnDefinition(const std::string& name, bool memoRule) const
{
    const std::string quoted = QuoteIdentifier(TrimValue(name));
    if (memoRule && NeedsMemo(name))
        return quoted + " MEMO ";
    // The search uses the name as given, without trimming or changing case, while the quoted name
    // above is trimmed.
    const auto found = std::find(MasterPropNames.begin(), MasterPropNames.end(), name);
    if (found == MasterPropNames.end())
        return quoted + " VARCHAR(255) NULL ";
    return quoted + std::string(MasterTypeText(MasterPropTypes[static_cast<size_t>(found - MasterPropNames.begin())]));
}

// Needs the column names from ReadFieldList and the type codes from ReadPropertyMaster. It walks
// all export names, so the three helper columns become part of the table too.
bool ClsExportAppend::CreateDB()
{
    try {
        // The database stays open in Db, which the parameter table and the column properties work
        // through later.
        Db = Database::Open(NewDatabaseFile());
        std::string joined;
        for (const std::string& name : ExportColNames)
            joined += (joined.empty() ? "" : ", ") + ColumnDefinition(name, true);
        Db->Execute("Create Table " + QuoteIdentifier(DataTable) + "  (" + joined + ");");
        return true;
    } catch (...) {
        ErrorMessage = RunTimeErrorText(CaughtFailure());
        ShowBox(ErrorMessage, Icon::Critical);
        return false;
    }
}

// Works on the database CreateDB left in Db, so it must come after it. Each parameter column is
// text of up to 255 characters, whatever it holds.
bool ClsExportAppend::fnCreateParamTable()
{
    ErrorMessage.clear();
    try {
        std::string joined;
        for (const std::string& name : ParamColNames)
            joined += (joined.empty() ? "" : ", ") + QuoteIdentifier(name) + " VARCHAR(255) NULL ";
        Db->Execute("Create Table " + QuoteIdentifier(ParamTable) + "  (" + joined + ");");
        return true;
    } catch (...) {
        ErrorMessage = RunTimeErrorText(CaughtFailure());
        ShowBox(ErrorMessage);
        return false;
    }
}

// Text columns take empty texts, FILE_NAME is marked a hyperlink in place (so it keeps its
// values), and every column with a width gets its ColumnWidth.
bool ClsExportAppend::fnSetColumnProperties()
{
    try {
        Tdf = std::string(DataTable);
        // Stops at FieldColCount because the helper names behind it have no entry in
        // ExportColWidths.
        for (size_t i = 0; i < static_cast<size_t>(FieldColCount); ++i) {
            const std::string name = TrimValue(ExportColNames[i]);
            Fld = Db->GetField(*Tdf, name);
            if (Fld->Type == FieldType::Text || Fld->Type == FieldType::Memo) {
                Db->SetProperty(*Tdf, Fld->Name, "AllowZeroLength", FieldType::Boolean, Value(int64_t{1}));
                // This test is case-sensitive, unlike NeedsMemo, so a column named "File_Name" is
                // a memo but gets no hyperlink.
                if (HyperlinksWanted() && name.find("FILE_NAME") != std::string::npos) {
                    // The hyperlink attribute belongs to memo fields, so the type is settled
                    // before the attribute is set.
                    Db->SetFieldType(*Tdf, Fld->Name, FieldType::Memo);
                    Db->SetProperty(*Tdf, Fld->Name, "Attributes", FieldType::Long, Value(int64_t{HyperlinkAttribute}));
                }
            }
            const std::string width = TrimValue(ExportColWidths[i]);
            if (!width.empty()) {
                // The property is a 16-bit integer. Widths read by AddFieldListColumn are capped
                // at 30000 and fit below the limit of 32767; a larger one would end in the handler
                // below.
                const int64_t value = LeadingInteger(width);
                if (value < INT16_MIN || value > INT16_MAX)
                    throw xml::RunTimeError(xml::ErrOverflow);
                Db->SetProperty(*Tdf, Fld->Name, "ColumnWidth", FieldType::Integer, Value(value));
            }
            Fld.reset();
        }
        Tdf.reset();
        return true;
    } catch (...) {
        // The failure is caught once and kept, since the first box shows the composed error text
        // and the second the bare description.
        const Failure failure = CaughtFailure();
        ErrorMessage = RunTimeErrorText(failure);
        ShowBox(ErrorMessage, Icon::Critical);
        ShowBox(failure.description);
        return false;
    }
}

bool ClsExportAppend::fnHideHelperColumns()
{
    // Each column has its own try, so one that cannot be hidden does not keep the others from it,
    // and the result is true in either case.
    for (const char* column : HelperColumns) {
        try {
            const Field field = Db->GetField(DataTable, column);
            Db->SetProperty(DataTable, field.Name, "ColumnHidden", FieldType::Boolean, Value(int64_t{1}));
        } catch (...) {
        }
    }
    return true;
}

} // namespace merrowbind::database
