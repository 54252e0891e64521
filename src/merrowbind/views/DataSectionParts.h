// What the table and the record layout of a data export section share: the values of the module
// state in the form they are written in, and the tests both layouts make on a field.
#pragma once

#include "merrowbind/views/DataExportViews.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace merrowbind::views {

// The inline cell style of the two inspection header cells, from the checked font and colour.
std::string HeaderCellStyle();
// The checked colours, escaped for a quoted attribute of the stylesheet.
std::string BodyColourAttribute();
std::string HeaderColourAttribute();

// Links around name values: a file-system inspection with ShowHyperlink 0.
bool LinksWanted();
// Fields whose cells in file rows can be edited for impose (the name upper-cased).
bool IsEditableField(std::string_view upperName);
// The last field column: the section's last field, less one when that entry (untrimmed) is
// "TREE_PATH".
int32_t FieldRangeEnd(int32_t lastField);

// The trimmed XML name and print name of a field.
std::string FieldXmlName(int32_t index);
std::string FieldPrintName(int32_t index);

// k copies of "&#160;".
std::string Spacer(int32_t count);

// The select expression of a field attribute: "@" and its name, escaped for the quoted attribute
// (an expression, not a value template, so braces stay).
std::string AttributeSelect(std::string_view xmlName);

// The location below the inspected folder, for FileLocationShow 2: the folder is bound once per
// section before its rows (WriteLocationBase), and each row's cell selects the part after it.
void WriteLocationBase(PageWriter& page, const DataSection& section);
std::string RelativeLocationSelect(std::string_view xmlName);

// Summary rows both layouts write alike: the custom header, the type, date and time and count
// rows, and the button row.
void WriteCustomHeaderRow(PageWriter& page);
void WriteInformationRows(PageWriter& page, const DataSection& section);
void WriteButtonRow(PageWriter& page);

// The level of a button and its click: "shLvl('L',n)" with the section's number from 0.
std::string LevelButtonLine(int32_t level, int32_t inspectionNo);
// The button header's widths: TopLevel x 33 and (TopLevel + 1) x 35, as 32-bit numbers.
std::string HeaderWidth();
std::string ButtonTableWidth();

} // namespace merrowbind::views
