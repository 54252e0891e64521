// The property master and the comma field list, read into the master lists and the export columns.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/fso/TextStream.h"

namespace merrowbind::database {

using xml::RemoveAll;
using xml::ToUpperAscii;
using xml::TrimValue;

namespace {

// A truth value of the master's FLAG column: "True", "False" or a number (0 = false).
bool FlagValue(std::string_view text)
{
    // Trimming and upper-casing come first, so " true " matches as well; text that is neither word
    // is judged as a number.
    const std::string upper = ToUpperAscii(TrimValue(text));
    if (upper == "TRUE")
        return true;
    if (upper == "FALSE")
        return false;
    return xml::TextToLong(text) != 0;
}

// The range is checked before the cast, so a code such as 40000 raises the overflow error instead
// of wrapping to a negative type code.
int16_t TypeCode(std::string_view text)
{
    const int32_t code = xml::TextToLong(text);
    if (code < INT16_MIN || code > INT16_MAX)
        throw xml::RunTimeError(xml::ErrOverflow);
    return static_cast<int16_t>(code);
}

// Widths with a zero digit end as "1000", as the zero rules have it for the widths the program writes.
std::string ApplyZeroRules(std::string width)
{
    // With no zero there is nothing to do: "1234" comes back as it is.
    if (width.find('0') == std::string::npos || width == "0000")
        return width;
    // Drops leading characters, at most as many as there are, and replaces a remainder of three or
    // fewer with "1000".
    const auto cut = [&](size_t count) {
        width.erase(0, std::min(count, width.size()));
        if (width.size() <= 3)
            width = "1000";
    };
    // Looks for a zero from the third character on. "2500" has one, so cut(3) leaves "0", which
    // turns into "1000"; "10234" has none, but its second character is a zero, so cut(2) leaves
    // "234" and again "1000".
    const auto zeroFromThird = [&] { return width.size() >= 3 && width.find('0', 2) != std::string::npos; };
    if (zeroFromThird())
        cut(3);
    if (!zeroFromThird() && width.size() >= 2 && width[1] == '0')
        cut(2);
    // A lone leading zero is dropped: "01234" becomes "1234", one of the widths that pass through
    // here without ending as "1000".
    if (!width.empty() && width[0] == '0' && width.find('0', 1) == std::string::npos)
        cut(1);
    if (width.size() == 1)
        width = "1000";
    return width;
}

} // namespace

// Fills three parallel lists, one entry per master line, until the end marker or the end of the
// file. MasterCount is set at the very end, so it changes only when the whole read succeeds.
int16_t ClsExportAppend::ReadPropertyMaster()
{
    if (!xml::FileExists(FilePropMaster))
        return Fail(ExportFailed, 1, "Property Master Does Not Exist");
    platform::fso::TextReader stream(FilePropMaster);
    MasterPropNames.clear();
    MasterPropTypes.clear();
    MasterPropFlags.clear();
    std::string line;
    while (stream.ReadLine(line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = TrimValue(line);
        if (trimmed.empty())
            continue;
        const std::vector<std::string> fields = SplitCommaFields(trimmed);
        // This check comes before the one for the end marker, so the marker's line needs three
        // fields too.
        if (fields.size() < 3) {
            ErrorMessage = "Error Reading Property Master";
            return ExportFailed;
        }
        // Names are stored trimmed and in upper case. ColumnDefinition compares them exactly, so a
        // field name in another case finds no type code.
        const std::string name = ToUpperAscii(TrimValue(fields[0]));
        if (name == "**END**")
            break;
        // The three lists share one index: ColumnDefinition takes a name's position here to pick
        // its type code.
        MasterPropNames.push_back(name);
        MasterPropTypes.push_back(TypeCode(fields[1]));
        MasterPropFlags.push_back(FlagValue(fields[2]));
    }
    MasterCount = static_cast<int16_t>(MasterPropNames.size());
    return ExportDone;
}

// Takes the first line of the file as the whole field list and rebuilds the export columns from
// it.
int16_t ClsExportAppend::ReadFieldList()
{
    if (!xml::FileExists(HeaderFileName))
        return Fail(ExportFailed, 1, "Export Field List File Does Not Exist");
    std::string line;
    {
        platform::fso::TextReader stream(HeaderFileName);
        if (!stream.ReadLine(line))
            return Fail(ExportFailed, 1, "Error Reading Export Field List File");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The items are quoted cells: a double quote inside one belongs to a custom property's name.
    std::vector<std::string> items;
    // Empty cells are dropped, so a doubled or trailing comma adds no column.
    for (const std::string& cell : xml::SplitCells(line, ','))
        if (const std::string item = TrimValue(xml::CellValue(TrimValue(cell))); !item.empty())
            items.push_back(item);
    ExportColNames.clear();
    ExportColWidths.clear();
    ExportColCount = 0;
    for (const std::string& raw : items) {
        const std::string item = TrimValue(raw);
        if (item.empty())
            continue;
        if (item.find('(') == std::string::npos && item.find(')') != std::string::npos)
            return Fail(ExportFailed, 1, "Error Reading Export Field List File");
        if (item.find('(') != std::string::npos && item.find(')') == std::string::npos)
            return Fail(ExportFailed, 1, "Error Reading Export Field List File");
        AddFieldListColumn(item);
    }
    // An empty list is thrown, not returned as ExportFailed, so the caller must be ready for both.
    if (ExportColCount == 0)
        throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
    // The count is taken before the three trailing names are added, and those get no width. With
    // five items there are eight names, five widths and a FieldColCount of 5, which keeps loops
    // over the widths in range.
    FieldColCount = ExportColCount;
    InsertedColCount = 0;
    for (const char* trailing : {"F_T_H", "F_L_H", "T_P_H"})
        ExportColNames.emplace_back(trailing);
    ExportColUbound = static_cast<int16_t>(ExportColNames.size());
    return ExportDone;
}

// One item of the field list: NAME "(" WIDTH ")" or a bare NAME.
void ClsExportAppend::AddFieldListColumn(const std::string& item)
{
    const size_t p = item.find('(');
    std::string name, width;
    if (p == std::string::npos) {
        name = item;
        width = "1000";
    } else {
        // The count given to substr runs past the closing parenthesis, and RemoveAll takes that
        // off. For "TITLE(1234)" p is 5 and q is 11, so the piece is "1234)" and the width "1234".
        const size_t q = item.find(')') + 1; // position counted from 1
        name = TrimValue(item.substr(0, p));
        width = TrimValue(RemoveAll(RemoveAll(item.substr(p + 1, q - 1), "("), ")"));
        if (LeadingInteger(width) > 30000)
            width = "30000";
        // An empty width, as in "NAME()", leaves the name uncleaned and is stored empty;
        // fnSetColumnProperties then sets no ColumnWidth for that column.
        if (!width.empty()) {
            if (width == "0000")
                width = "1000";
            name = RemoveAll(RemoveAll(xml::ReplaceAll(name, "!", "_"), "("), ")");
            // A name with one of these characters, the space included, is put in brackets and
            // loses its own width: "FILE SIZE(1234)" gives "[FILE SIZE]" and "1000".
            if (name.find_first_of("&^# /%$@") != std::string::npos) {
                name = "[" + name + "]";
                width = "1000";
            }
            width = ApplyZeroRules(width);
        }
    }
    ExportColNames.push_back(name);
    ExportColWidths.push_back(width);
    ++ExportColCount;
}

} // namespace merrowbind::database
