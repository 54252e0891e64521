// Members nothing in the program calls: the database built from table and field objects, the
// master's type of a name and the removal of the database's hyperlink base.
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

namespace {

// Maps a master code to the DAO type the data table is built with. Yes/no values become Text, and
// a date with or without a time becomes Date. A code with no case here gives no type, and the
// caller decides what then holds.
std::optional<int16_t> DaoTypeOfMasterCode(int16_t code)
{
    switch (static_cast<MasterType>(code)) {
    case MasterType::Text:
    case MasterType::YesNo: return FieldType::Text;
    case MasterType::SmallInteger: return FieldType::Integer;
    case MasterType::Integer: return FieldType::Long;
    case MasterType::Date:
    case MasterType::DateAndTime: return FieldType::Date;
    default: return std::nullopt;
    }
}

struct TypedField {
    const char* name;
    int16_t type;
};

// The entries become the columns of the parameters table in this order. PopulateParamTable sets
// its values by these same names, so a name changed here has to change in that file's list too.
constexpr TypedField TypedParameterFields[] = {{"Inspection ID", FieldType::Text},
                                               {"Inspection Date", FieldType::Date},
                                               {"Inspection Time", FieldType::Text},
                                               {"Inspection Folder", FieldType::Text},
                                               {"Inspection Mode", FieldType::Text},
                                               {"No of Folders Inspected", FieldType::Long},
                                               {"No of Files Inspected", FieldType::Long},
                                               {"Included File Extension List", FieldType::Text},
                                               {"Excluded File Extension List", FieldType::Text}};

// The name is quoted because names such as Inspection ID hold blanks, which would otherwise end
// the identifier inside the CREATE TABLE text.
std::string FieldDefinition(std::string_view name, int16_t type)
{
    return QuoteIdentifier(name) + " " + std::string(DeclaredTypeOf(type));
}

constexpr const char* SummaryDocument = "SummaryInfo";
constexpr const char* HyperlinkBase = "Hyperlink base";

} // namespace

// Opens the file that NewDatabaseFile gives and makes two tables in it, the data table first, each
// from one CREATE TABLE put together as text. A failure is caught here and gives false; Db and a
// table already made stay as they are.
bool ClsExportAppend::Create_DB()
{
    try {
        Db = Database::Open(NewDatabaseFile());
        Tdf = std::string(DataTable);
        std::string fields;
        // FieldColCount is the bound and ExportColNames is read without a check of its own, so the
        // count must not exceed the number of names.
        for (size_t c = 0; c < static_cast<size_t>(FieldColCount); ++c) {
            const auto m = std::find(MasterPropNames.begin(), MasterPropNames.end(), ExportColNames[c]);
            if (m == MasterPropNames.end())
                throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
            // A code without a type leaves FieldTypeValue alone, so the column is declared with
            // the type set last. The check after it fails only when no type has been set so far.
            if (const auto type =
                    DaoTypeOfMasterCode(MasterPropTypes[static_cast<size_t>(m - MasterPropNames.begin())]))
                FieldTypeValue = type;
            if (!FieldTypeValue)
                throw DaoError(ErrConversion, "Invalid field data type.");
            fields += (fields.empty() ? "" : ", ") + FieldDefinition(ExportColNames[c], *FieldTypeValue);
        }
        Db->Execute("CREATE TABLE " + QuoteIdentifier(*Tdf) + " (" + fields + ")");
        Tdf = std::string(ParamTable);
        fields.clear();
        for (const TypedField& field : TypedParameterFields)
            fields += (fields.empty() ? "" : ", ") + FieldDefinition(field.name, field.type);
        Db->Execute("CREATE TABLE " + QuoteIdentifier(*Tdf) + " (" + fields + ")");
        return true;
    } catch (...) {
        const Failure failure = CaughtFailure();
        ErrorMessage = failure.description;
        // ErrorLevel holds 16 bits, so a larger number is held at the limit: 70000 is kept as
        // 32767. The box below still shows the full number.
        ErrorLevel = static_cast<int16_t>(std::clamp<int32_t>(failure.number, INT16_MIN, INT16_MAX));
        platform::box::MessageBox(failure.description + "[" + std::to_string(failure.number) + "] [Create_Db()]",
                                  "ExportAppend", Icon::Critical);
        return false;
    }
}

int16_t ClsExportAppend::GetPropType(const std::string& propertyName)
{
    // The same search, counted apart from the member that fnGetMasterType moves.
    const int16_t kept = ExportColCount;
    const int16_t type = fnGetMasterType(propertyName);
    ExportColCount = kept;
    return type;
}

// Finds a name by exact comparison and gives its master code, 0 for a name that is not there and
// -1 when MasterCount runs past the list. The member ExportColCount is the loop counter and keeps
// its last position: a hit on the third name leaves 3.
int16_t ClsExportAppend::fnGetMasterType(const std::string& propertyName)
{
    for (ExportColCount = 1; ExportColCount <= MasterCount; ++ExportColCount) {
        const auto m = static_cast<size_t>(ExportColCount - 1);
        if (m >= MasterPropNames.size()) {
            ErrorMessage = xml::RunTimeErrorText(xml::ErrSubscriptOutOfRange);
            ErrorLevel = xml::ErrSubscriptOutOfRange;
            ShowBox(ErrorMessage);
            return -1;
        }
        if (MasterPropNames[m] == propertyName)
            return MasterPropTypes[m];
    }
    return 0;
}

bool ClsExportAppend::fnRemoveHyperlinkBase()
{
    try {
        const int32_t relative = xml::TextToLong(xml::TrimValue(pub_str_RHlink));
        // Only 1 and -1 ask for relative links. Any other number leaves the database untouched and
        // counts as success, even while Db is unset.
        if (relative != 1 && relative != -1)
            return true;
        if (!Db)
            throw xml::RunTimeError(xml::ErrObjectNotSet);
        // The property is looked up first, so a database without a hyperlink base also gives true
        // and a second call does no harm.
        if (Db->GetProperty(SummaryDocument, "", HyperlinkBase))
            Db->DeleteProperty(SummaryDocument, "", HyperlinkBase);
        return true;
    } catch (...) {
        const Failure failure = CaughtFailure();
        ErrorMessage = RunTimeErrorText(failure);
        ShowBox(ErrorMessage, Icon::Critical);
        ErrorLevel = static_cast<int16_t>(std::clamp<int32_t>(failure.number, INT16_MIN, INT16_MAX));
        return false;
    }
}

} // namespace merrowbind::database
