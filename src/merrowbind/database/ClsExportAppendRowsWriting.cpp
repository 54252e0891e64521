// The parameters row and the data rows, with FILE_NAME hyperlinks to the exported files.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "merrowbind/database/DataRows.h"
#include "platform/box/Heartbeat.h"

#include "merrowbind/xml/CellTable.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "platform/fso/FileTests.h"
#include "platform/fso/FsoError.h"
#include "platform/fso/TextStream.h"
#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/FieldTypes.h"
#include "platform/office/dao/Identifiers.h"

#include <algorithm>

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

// The location (its blanks at the ends belong to its names) and, with a relative path set, without
// it and the separator after it.
std::string_view CutByRelativePath(std::string_view location, const std::string& relativePath)
{
    const std::string_view loc = xml::NameCellValue(location);
    if (relativePath.empty())
        return loc;
    return relativePath.size() + 1 < loc.size() ? loc.substr(relativePath.size() + 1) : std::string_view();
}

// The display text of a rebuilt link: the location's last component, or for a location that has
// none (the root) the path of the folder there, which must exist.
std::string LinkDisplayText(std::string_view loc)
{
    std::string_view path = loc;
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!last.empty())
        return std::string(last);
    if (!platform::fso::FolderExists(loc))
        throw platform::fso::FsoError(platform::fso::PathNotFound, "Path not found");
    return std::string(path);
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
std::string_view ClsExportAppend::HyperlinkAddress(std::string_view location, std::string& kept) const
{
    const std::string_view loc = CutByRelativePath(location, Relative_path);
    if (loc.empty())
        return loc;
    const int32_t relative = xml::TextToLong(xml::TrimmedView(pub_str_RHlink));
    if (relative == 1 || relative == -1) {
        kept = ReplaceAll(loc, ParamFolder + "/", "");
        return kept;
    }
    return loc;
}

// Every row of an earlier export that has a location gets its FILE_NAME link anew from it: the
// location's last component shows, the address follows this export's link settings. A row
// without a location keeps its FILE_NAME. A row whose link is that text already is not written
// again: an append with the settings of the export before it rewrites no row.
void ClsExportAppend::RebuildExistingLinks()
{
    if (!HyperlinksWanted())
        return;
    const Field fileName = Db->GetField(DataTable, "FILE_NAME");
    const Field location = Db->GetField(DataTable, "F_L_H");
    if (fileName.Type != FieldType::Memo)
        return;
    const std::string table = QuoteIdentifier(DataTable);
    Statement rows = Db->Prepare("SELECT rowid, " + QuoteStoredName(location.Name) + ", "
                                 + QuoteStoredName(fileName.Name) + " FROM " + table + " ORDER BY rowid");
    Statement update =
        Db->Prepare("UPDATE " + table + " SET " + QuoteStoredName(fileName.Name) + " = ?1 WHERE rowid = ?2");
    std::string link;
    while (rows.Step()) {
        platform::box::Beat();
        const std::string stored = rows.Text(1);
        std::string kept;
        const std::string_view address = HyperlinkAddress(stored, kept);
        if (address.empty())
            continue;
        link.assign(LinkDisplayText(CutByRelativePath(stored, Relative_path))).append("#").append(address).append("#");
        if (rows.TextIs(2, link))
            continue;
        update.Reset();
        const Value values[] = {Value(link), Value(rows.Integer(0))};
        update.Bind(values).Run();
    }
}

bool ClsExportAppend::Prepare_Table(const std::string& detailFileName)
{
    try {
        Rst = std::make_unique<Recordset>(*Db, DataTable);
        // The data file mapped once; the rows' cells are views of it.
        xml::CellTable data;
        data.LoadText(detailFileName);
        RebuildExistingLinks();
        DataRowWriter writer(
            *Rst, ExportColNames, HyperlinksWanted(),
            [this](std::string_view location, std::string& kept) { return HyperlinkAddress(location, kept); });
        for (DataLines lines(data.Text()); const std::optional<std::string_view> line = lines.Next();) {
            platform::box::Beat();
            if (!writer.Write(*line)) {
                ErrorMessage = "Error in Export.txt file";
                ErrorLevel = 1;
                ShowBox(ErrorMessage, Icon::Critical);
                Rst.reset();
                return false;
            }
        }
        Rst.reset();
        return true;
    } catch (...) {
        Rst.reset();
        return DescriptionForm(*this);
    }
}

} // namespace merrowbind::database
