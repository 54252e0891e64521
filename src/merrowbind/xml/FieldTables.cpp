/*
 * Loads the tab-separated field list and the comma-separated master into State() and joins them
 * into the five parallel List tables. Going forward, the order is ReadFieldList, ReadFieldMaster,
 * fnPrepareFieldName, fnFillFieldListWithCustom, since each later join reads what the earlier
 * steps stored. The reverse path, fnPrepareFieldNameFromXML, starts from FieldXmlNames and needs
 * the master and custom tables loaded beforehand. Within each group of tables an index stands for
 * one field, so a change to one table has to be made at the same index in the others. The
 * parameters line is read separately and touches none of these tables.
 */
#include "merrowbind/xml/FieldTables.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

#include "platform/fso/TextStream.h"
#include "platform/text/AsciiCase.h"
#include "platform/xml/XmlNames.h"

#include <array>

namespace merrowbind::xml {

namespace {

using platform::text::EqualsIgnoreAsciiCase;

// What the reverse mapping gives a name that neither the master nor the custom table knows.
constexpr std::string_view UnknownTypeCode = "9";
constexpr std::string_view UnknownWidth = "50";

// In the order of the cells on the parameters line, since fnExportParameterName pairs name and
// value by index. A tenth name would also need the literal 9s and the 8s of that function changed.
constexpr std::array<const char*, 9> ParameterNameTexts = {
    "ID", "Date", "Time", "Folder", "Mode", "NoofFoldersInspected", "NoofFilesInspected", "Tag", "FileExtensions"};

// A field-list key: "/", "%", blank and "#" become "_".
std::string CleanFieldKey(std::string_view key)
{
    std::string out(key);
    // One character for one, so "Size/KB %" becomes "Size_KB__". Keys that differ only in these
    // characters become equal: "A/B" and "A B" both give "A_B" and then find the same master row.
    for (const char c : {'/', '%', ' ', '#'})
        for (char& k : out)
            if (k == c)
                k = '_';
    return out;
}

// The lines of a file that hold more than blanks; an empty or unreadable file fails the run.
std::vector<std::string> NonBlankLines(const std::string& path)
{
    platform::fso::TextReader reader(path);
    std::vector<std::string> lines;
    for (std::string line; reader.ReadLine(line);)
        if (!TrimValue(line).empty())
            lines.push_back(line);
    if (lines.empty())
        throw RunTimeError(ErrInputPastEndOfFile);
    return lines;
}

// A custom key names the attributes of the custom property elements, so any character a custom
// property's name holds that can't stand in an XML name becomes "_" as well.
void StoreCustomField(ExportToXMLState& s, int32_t c, const std::string& key, const std::vector<std::string>& parts)
{
    // `c` counts from 1 while the tables count from 0: the third custom field goes to index 2,
    // with the XML name "C_P_3" and a key ending in "3". The number keeps two lines with the same
    // key text apart.
    s.CustomPrintNames.StoreWithSpare(c - 1, parts[1]);
    s.CustomTypes.StoreWithSpare(c - 1, parts[2]);
    s.CustomXmlNames.StoreWithSpare(c - 1, "C_P_" + std::to_string(c));
    s.CustomKeys.StoreWithSpare(c - 1, platform::xml::ToXmlName(key) + std::to_string(c));
    s.CustomWidths.StoreWithSpare(c - 1, parts[3]);
}

void ReadFieldList(ExportToXMLState& s)
{
    // Only the flag and the order are reset here. With the flag at 0, fnFillFieldListWithCustom
    // leaves the custom tables out, so entries from an earlier field list don't reach the merged
    // lists.
    s.HasCustomFields = 0;
    s.FieldListOrder.clear();
    int32_t regular = 0;
    int32_t custom = 0;
    for (const std::string& line : NonBlankLines(s.FilePropOrgMaster)) {
        std::vector<std::string> parts = SplitCells(line, '\t');
        if (parts.size() < 4)
            throw RunTimeError(ErrSubscriptOutOfRange);
        // Cells after the fourth are dropped. The four kept are key, print name, type and width.
        parts.resize(4);
        for (std::string& part : parts)
            part = TrimValue(CellValue(TrimValue(part)));
        // The key names XML attributes that earlier documents of an append already hold: it keeps
        // losing its quotes, while the names shown keep theirs.
        parts[0] = RemoveAll(parts[0], "\"");
        const std::string key = CleanFieldKey(parts[0]);
        // Tested on the cleaned key, in any case and at any position, so "Cust Prop Author" counts
        // as custom too: its blanks have already become "_".
        if (ToUpperAscii(TrimValue(key)).find("CUST_PROP_") != std::string::npos) {
            ++custom;
            s.HasCustomFields = 1;
            StoreCustomField(s, custom, key, parts);
            s.FieldListOrder.push_back(true);
        } else {
            // The print name in parts[1] isn't stored for a regular field; fnPrepareFieldName
            // supplies it from the master, or uses the key.
            ++regular;
            s.FieldKeys.StoreWithSpare(regular - 1, key);
            s.FieldTypes.StoreWithSpare(regular - 1, parts[2]);
            s.FieldWidths.StoreWithSpare(regular - 1, parts[3]);
            s.FieldListOrder.push_back(false);
        }
    }
}

void ReadFieldMaster(ExportToXMLState& s)
{
    int32_t taken = 0;
    for (const std::string& raw : NonBlankLines(s.FilePropWholeMaster)) {
        // Quotes go before the split, so a comma inside quotes still separates cells. A line of
        // nothing but quotes ends up empty here and is stored as a row of empty names. A missing
        // second or third cell falls back to the key: "A/B" alone gives "A_B" three times.
        const std::string line = RemoveAll(RemoveAll(raw, "\t"), "\"");
        const std::vector<std::string> parts = Split(line, ",");
        std::string key, print, xml;
        if (!TrimValue(line).empty()) {
            key = ReplaceAll(TrimValue(parts[0]), "/", "_");
            print = parts.size() > 1 ? TrimValue(parts[1]) : key;
            xml = parts.size() > 2 ? TrimValue(parts[2]) : key;
        }
        s.MasterKeys.StoreWithSpare(taken, key);
        s.MasterPrintNames.StoreWithSpare(taken, print);
        s.MasterXmlNames.StoreWithSpare(taken, xml);
        ++taken;
    }
}

// Overwrites index `at` in the five lists and doesn't grow them, so they must have been resized
// first.
void AppendMerged(ExportToXMLState& s, int32_t at, const std::string& key, const std::string& print,
                  const std::string& xml, const std::string& type, const std::string& width)
{
    s.ListKeys[at] = key;
    s.ListPrintNames[at] = print;
    s.ListXmlNames[at] = xml;
    s.ListTypes[at] = type;
    s.ListWidths[at] = width;
}

} // namespace

int32_t fnExportFieldName()
{
    return RunProcedure("fnExportFieldName", [] {
        ReadFieldList(State());
        const int32_t status = fnExportFieldNameWhole(0);
        return status != 0 ? status : 0;
    });
}

int32_t fnExportFieldNameWhole(uint8_t onlyMaster)
{
    return RunProcedure("fnExportFieldNameWhole", [onlyMaster] {
        ReadFieldMaster(State());
        // The field list isn't needed for the master alone, which is what the reverse mapping
        // looks names up in.
        if (onlyMaster != 0)
            return 0;
        if (const int32_t status = fnPrepareFieldName(); status != 0)
            return status;
        if (const int32_t status = fnFillFieldListWithCustom(0); status != 0)
            return status;
        return 0;
    });
}

int32_t fnFillFieldListWithCustom(uint8_t skipCustom)
{
    return RunProcedure("fnFillFieldListWithCustom", [skipCustom] {
        ExportToXMLState& s = State();
        const int32_t n = s.FieldKeys.UpperBound();
        const bool withCustom = s.HasCustomFields == 1 && skipCustom == 0;
        const int32_t c = withCustom ? s.CustomPrintNames.UpperBound() : 0;
        for (SpareList* list : {&s.ListKeys, &s.ListPrintNames, &s.ListXmlNames, &s.ListTypes, &s.ListWidths})
            list->ResizeTo(n + c);
        const auto regular = [&](int32_t at, int32_t i) {
            AppendMerged(s, at, s.FieldKeys[i], s.FieldPrintNames[i], s.FieldXmlNames[i], s.FieldTypes[i],
                         s.FieldWidths[i]);
        };
        const auto custom = [&](int32_t at, int32_t k) {
            AppendMerged(s, at, s.CustomKeys[k], s.CustomPrintNames[k], s.CustomXmlNames[k], s.CustomTypes[k],
                         s.CustomWidths[k]);
        };
        int32_t at = 0;
        // The order is used only if it covers exactly the fields being merged; otherwise the
        // regular fields come first and the custom ones after them. With the order false, true,
        // false, the result is regular 0, custom 0, regular 1, each kind keeping its own counter.
        if (withCustom && static_cast<int32_t>(s.FieldListOrder.size()) == n + c) {
            // In field-list order, as the data file holds the columns.
            int32_t r = 0, k = 0;
            for (const bool isCustom : s.FieldListOrder)
                isCustom ? custom(at++, k++) : regular(at++, r++);
        } else {
            for (int32_t i = 0; i < n; ++i)
                regular(at++, i);
            for (int32_t k = 0; k < c; ++k)
                custom(at++, k);
        }
        // The entry after the last field repeats the last regular field, even when a custom field
        // ends the order. With 5 regular and 2 custom fields, the fields fill 0 to 6 and entry 7
        // is a copy of regular field 4.
        regular(n + c, n - 1);
        return 0;
    });
}

int32_t fnExportParameterName()
{
    return RunProcedure("fnExportParameterName", [] {
        ExportToXMLState& s = State();
        platform::fso::TextReader reader(s.ExportParameterFileName);
        std::string line;
        if (!reader.ReadLine(line) || TrimValue(line).empty())
            throw RunTimeError(ErrInputPastEndOfFile);
        const std::vector<std::string> parts = SplitCells(line, '\t');
        s.ParameterNames.ResizeTo(9);
        s.ParameterValues.ResizeTo(9);
        for (int32_t i = 0; i < 9; ++i)
            s.ParameterNames[i] = ParameterNameTexts[static_cast<size_t>(i)];
        for (int32_t i = 0; i < 9; ++i) {
            if (static_cast<size_t>(i) >= parts.size())
                throw RunTimeError(ErrSubscriptOutOfRange);
            s.ParameterValues[i] = CellValue(TrimValue(parts[static_cast<size_t>(i)]));
        }
        // Extra cells belong to the ninth value, which was itself split at tabs: "*.doc" followed
        // by "*.xls" becomes "*.doc,*.xls".
        for (size_t i = 9; i < parts.size(); ++i)
            s.ParameterValues[8].append(",").append(CellValue(TrimValue(parts[i])));
        if (TrimValue(s.ParameterValues[8]).empty())
            s.ParameterValues[8] = "*.*";
        return 0;
    });
}

// Gives each regular field its print and XML name. The key stands in for both until a master row
// matches, ignoring case; the first matching row wins, so the order of the master file decides
// between duplicates. A failure is reported and returned as 1, which stops fnExportFieldNameWhole
// before the lists are merged.
int32_t fnPrepareFieldName()
{
    try {
        ExportToXMLState& s = State();
        const int32_t n = s.FieldKeys.UpperBound();
        const int32_t m = s.MasterKeys.UpperBound();
        s.FieldPrintNames.ResizeTo(n);
        s.FieldXmlNames.ResizeTo(n);
        for (int32_t i = 0; i < n; ++i) {
            s.FieldPrintNames[i] = s.FieldKeys[i];
            s.FieldXmlNames[i] = s.FieldKeys[i];
            for (int32_t j = 0; j < m; ++j) {
                if (EqualsIgnoreAsciiCase(s.MasterKeys[j], s.FieldKeys[i])) {
                    s.FieldPrintNames[i] = s.MasterPrintNames[j];
                    s.FieldXmlNames[i] = s.MasterXmlNames[j];
                    break;
                }
            }
        }
        return 0;
    } catch (...) {
        ReportFailure("fnPrepareFieldName", CurrentFailure());
        return 1;
    }
}

namespace {

// The match is exact, including case, unlike the table lookups. The result points into the given
// vector and is null when the vector or the name is missing.
const std::string* FindByName(const std::vector<platform::xml::Attribute>* attributes, const std::string& name)
{
    if (!attributes)
        return nullptr;
    for (const platform::xml::Attribute& a : *attributes)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

// One XML name resolved through the master, then the custom table; false when neither knows it.
bool ResolveXmlName(ExportToXMLState& s, int32_t i, int32_t m, int32_t c,
                    const std::vector<platform::xml::Attribute>* typesByKey,
                    const std::vector<platform::xml::Attribute>* widthsByKey)
{
    const std::string& x = s.FieldXmlNames[i];
    for (int32_t j = 0; j < m; ++j) {
        if (EqualsIgnoreAsciiCase(s.MasterXmlNames[j], x)) {
            s.FieldPrintNames[i] = s.MasterPrintNames[j];
            s.FieldKeys[i] = s.MasterKeys[j];
            // The lookup uses the master's spelling of the key, just stored above. Without a
            // matching attribute, the type and the width each stay as they were after the resize
            // in fnPrepareFieldNameFromXML.
            if (const std::string* type = FindByName(typesByKey, s.FieldKeys[i]))
                s.FieldTypes[i] = *type;
            if (const std::string* width = FindByName(widthsByKey, s.FieldKeys[i]))
                s.FieldWidths[i] = *width;
            return true;
        }
    }
    for (int32_t k = 0; k < c; ++k) {
        if (EqualsIgnoreAsciiCase(s.CustomXmlNames[k], x)) {
            s.FieldPrintNames[i] = s.CustomPrintNames[k];
            s.FieldKeys[i] = s.CustomKeys[k];
            s.FieldTypes[i] = s.CustomTypes[k];
            s.FieldWidths[i] = s.CustomWidths[k];
            return true;
        }
    }
    return false;
}

} // namespace

int32_t fnPrepareFieldNameFromXML(const std::vector<platform::xml::Attribute>* typesByKey,
                                  const std::vector<platform::xml::Attribute>* widthsByKey)
{
    try {
        ExportToXMLState& s = State();
        const int32_t n = s.FieldXmlNames.UpperBound();
        const int32_t m = s.MasterKeys.UpperBound();
        const int32_t c = s.CustomXmlNames.UpperBound();
        // FieldXmlNames is the input and sets the length; the other four tables are brought to it
        // before any row is written.
        for (SpareList* list : {&s.FieldPrintNames, &s.FieldKeys, &s.FieldTypes, &s.FieldWidths})
            list->ResizeTo(n);
        for (int32_t i = 0; i < n; ++i) {
            if (!ResolveXmlName(s, i, m, c, typesByKey, widthsByKey)) {
                s.FieldPrintNames[i] = s.FieldXmlNames[i];
                s.FieldKeys[i] = s.FieldXmlNames[i];
                s.FieldTypes[i] = std::string(UnknownTypeCode);
                s.FieldWidths[i] = std::string(UnknownWidth);
            }
        }
    } catch (...) {
        ReportFailure("fnPrepareFieldNameFromXML", CurrentFailure());
        return 1;
    }
    // Custom fields were already resolved into the Field tables by their XML names, so adding the
    // custom tables again would list them twice.
    fnFillFieldListWithCustom(1);
    return 0;
}

} // namespace merrowbind::xml
