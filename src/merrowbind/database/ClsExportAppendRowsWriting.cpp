// The parameters row and the data rows, with FILE_NAME hyperlinks to the exported files.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "platform/box/Heartbeat.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/fso/TextStream.h"
#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/FieldTypes.h"
#include "platform/office/dao/Identifiers.h"

#include <algorithm>
#include <cmath>

namespace merrowbind::database {

using platform::box::Icon;
using namespace platform::dao;
using xml::ReplaceAll;
using xml::TrimValue;

namespace {

const std::array<std::string, 10> ParameterColumns{"Inspection ID",
                                                   "Inspection Date",
                                                   "Inspection Time",
                                                   "Inspection Folder",
                                                   "Inspection Mode",
                                                   "No of Folders Inspected",
                                                   "No of Files Inspected",
                                                   "Included File Extension List",
                                                   "Excluded File Extension List",
                                                   "Inspection Type"};

std::string FirstLineOf(const std::string& path)
{
    platform::fso::TextReader stream(path);
    std::string line;
    if (!stream.ReadLine(line))
        throw xml::RunTimeError(xml::ErrInputPastEndOfFile);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A data-file value as the field's type stores it.
Value StoredValue(const Field& field, const std::string& v)
{
    switch (field.Type) {
    case FieldType::Text:
        // SQLite keeps a text of any length whatever its column's declared size: never cut it.
        return Value(v);
    case FieldType::Date:
    case FieldType::Time:
        if (auto iso = IsoDateText(v))
            return Value(std::move(*iso));
        return Value();
    case FieldType::Integer:
    case FieldType::Long: return Value(LeadingInteger(v));
    case FieldType::Double:
    case FieldType::Float:
    case FieldType::Decimal: {
        size_t used = 0;
        const double number = std::stod(v, &used);
        if (used != v.size())
            throw xml::RunTimeError(xml::ErrTypeMismatch);
        return Value(number);
    }
    case FieldType::Boolean:
        if (v.empty())
            return Value();
        if (const auto yesNo = YesNoValue(v))
            return Value(*yesNo);
        throw DaoError(ErrConversion, "Data type conversion error.");
    default: return Value(v);
    }
}

bool IsLink(const std::string& value)
{
    return value.size() >= 2 && value.back() == '#' && value.find('#') < value.size() - 1;
}

} // namespace

// The description form: the description into ErrorMessage, the number into ErrorLevel, a plain box.
static bool DescriptionForm(ClsExportAppend& object)
{
    const Failure failure = CaughtFailure();
    object.ErrorMessage = failure.description;
    object.ErrorLevel = static_cast<int16_t>(std::clamp<int32_t>(failure.number, INT16_MIN, INT16_MAX));
    ShowBox(failure.description);
    return false;
}

bool ClsExportAppend::PopulateParamVariables()
{
    try {
        const std::vector<std::string> fields = SplitCommaFields(FirstLineOf(ExportParameterFileName));
        if (fields.size() < 9)
            throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
        ParamID = fields[0];
        ParamDate = fields[1];
        ParamTime = TrimValue(fields[2]);
        ParamFolder = fields[3];
        ParamMode = fields[4];
        ParamFolderCount = fields[5];
        ParamFileCount = fields[6];
        const int32_t allFiles = xml::TextToLong(fields[7]);
        if (allFiles < INT16_MIN || allFiles > INT16_MAX)
            throw xml::RunTimeError(xml::ErrOverflow);
        ParamAllFiles = static_cast<int16_t>(allFiles);
        ParamExtList.clear();
        for (size_t i = 8; i < fields.size(); ++i)
            ParamExtList += (i > 8 ? "," : "") + fields[i];
        ParamInsType = TrimValue(pub_str_InspectionType);
        if (ParamExtList == " ") {
            ParamExtList = ParamAllFiles == 0 ? " " : "*.*";
            ParamExtExclude = "0";
        } else {
            ParamExtExclude = ParamAllFiles == 0 ? "0" : "1";
        }
        ParamColNames = ParameterColumns;
        return true;
    } catch (...) {
        return DescriptionForm(*this);
    }
}

bool ClsExportAppend::PopulateParamTable()
{
    try {
        Rst = std::make_unique<Recordset>(*Db, ParamTable);
        Rst->AddNew();
        const std::string* values[] = {&ParamID,   &ParamDate,        &ParamTime,     &ParamFolder,
                                       &ParamMode, &ParamFolderCount, &ParamFileCount};
        // A long folder or extension list is kept whole, as every other text.
        for (size_t i = 0; i < std::size(values); ++i)
            Rst->SetValue(ParamColNames[i], Value(*values[i]));
        Rst->SetValue(ParamExtExclude == "0" ? ParamColNames[7] : ParamColNames[8], Value(ParamExtList));
        Rst->SetValue(ParamColNames[9], Value(xml::ToUpperAscii(TrimValue(pub_str_InspectionType))));
        Rst->Update();
        Rst.reset();
        return true;
    } catch (...) {
        Rst.reset();
        return DescriptionForm(*this);
    }
}

// The address of a FILE_NAME link: the location, cut by Relative_path, and for relative links
// without the inspected folder.
std::string ClsExportAppend::HyperlinkAddress(const std::string& location) const
{
    std::string loc = TrimValue(location);
    if (!Relative_path.empty())
        loc = Relative_path.size() + 1 < loc.size() ? loc.substr(Relative_path.size() + 1) : std::string();
    if (loc.empty())
        return loc;
    const int32_t relative = xml::TextToLong(TrimValue(pub_str_RHlink));
    if (relative == 1 || relative == -1)
        loc = ReplaceAll(loc, ParamFolder + "/", "");
    return loc;
}

// Rows of an earlier export whose FILE_NAME is not yet a link get one to their own location;
// every other row stays as it is.
void ClsExportAppend::RebuildExistingLinks()
{
    if (!HyperlinksWanted())
        return;
    const Field fileName = Db->GetField(DataTable, "FILE_NAME");
    const Field location = Db->GetField(DataTable, "F_L_H");
    if (fileName.Type != FieldType::Memo)
        return;
    const std::string table = QuoteIdentifier(DataTable);
    Statement rows = Db->Prepare("SELECT rowid, " + QuoteIdentifier(fileName.Name) + ", "
                                 + QuoteIdentifier(location.Name) + " FROM " + table + " ORDER BY rowid");
    Statement update =
        Db->Prepare("UPDATE " + table + " SET " + QuoteIdentifier(fileName.Name) + " = ?1 WHERE rowid = ?2");
    while (rows.Step()) {
        platform::box::Beat();
        const std::string name = rows.Text(1);
        const std::string loc = HyperlinkAddress(rows.Text(2));
        if (loc.empty() || IsLink(name))
            continue;
        update.Reset();
        const Value values[] = {Value(TrimValue(name) + "#" + loc + "#"), Value(rows.Integer(0))};
        update.Bind(values).Run();
    }
}

bool ClsExportAppend::Prepare_Table(const std::string& detailFileName)
{
    try {
        Rst = std::make_unique<Recordset>(*Db, DataTable);
        platform::fso::TextReader data(detailFileName);
        RebuildExistingLinks();
        std::vector<const Field*> fields;
        for (const std::string& name : ExportColNames)
            fields.push_back(&Rst->FieldNamed(TrimValue(name)));
        const size_t columns = ExportColNames.size();
        std::string line;
        while (data.ReadLine(line)) {
            platform::box::Beat();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A cell still open at the line's end (a mail body's line break) goes on below.
            for (std::string more; std::ranges::count(line, '"') % 2 == 1 && data.ReadLine(more);)
                line += "\n" + more;
            const std::string trimmed = TrimValue(line);
            if (trimmed.empty())
                continue;
            const std::vector<std::string> cells = xml::SplitCells(trimmed, '\t');
            if (cells.size() > columns + 1) {
                ErrorMessage = "Error in Export.txt file";
                ErrorLevel = 1;
                ShowBox(ErrorMessage, Icon::Critical);
                Rst.reset();
                return false;
            }
            std::vector<std::string> values;
            values.reserve(cells.size());
            for (const std::string& cell : cells)
                if (std::string trimmedCell = TrimValue(cell); !trimmedCell.empty())
                    values.push_back(TrimValue(CellValue(trimmedCell)));
            if (values.size() < columns)
                throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
            Rst->AddNew();
            for (size_t i = 0; i < columns; ++i)
                Rst->SetValue(fields[i]->Name, StoredValue(*fields[i], values[i]));
            const std::string loc = HyperlinkAddress(values[columns - 2]);
            const Field& fileName = HyperlinksWanted() && !loc.empty() ? Rst->FieldNamed("FILE_NAME") : *fields[0];
            if (HyperlinksWanted() && !loc.empty() && fileName.Type == FieldType::Memo)
                Rst->SetValue(fileName.Name,
                              Value(TrimValue(ValueText(Rst->GetValue(fileName.Name))) + "#" + loc + "#"));
            Rst->Update();
        }
        Rst.reset();
        return true;
    } catch (...) {
        Rst.reset();
        return DescriptionForm(*this);
    }
}

} // namespace merrowbind::database
