/*
 * Turns the module state, and the section handed in, into small pieces of stylesheet text:
 * attribute values, select expressions, summary rows and button markup. Functions that return a
 * string leave the writing to their caller, while the Write functions put their lines on the
 * PageWriter themselves. Summary values go through EscapeText, select expressions through
 * EscapeAttribute, and the font and colour values through EscapeTemplateAttribute. The state has
 * to hold the current inspection's settings before these run, because they read it afresh on each
 * call.
 */
#include "merrowbind/views/DataSectionParts.h"

#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/RunTimeError.h"

#include <array>
#include <climits>

namespace merrowbind::views {

using xml::State;
using xml::ToUpperAscii;
using xml::TrimValue;

std::string HeaderCellStyle()
{
    const xml::ExportToXMLState& s = State();
    // The size, font and colour pass the Css checks here even if they were checked when stored, so
    // an unusable state value falls back to its default. With 12, Arial and RED the style holds
    // "font:12pt Arial bold ;color:RED;".
    return EscapeTemplateAttribute("vertical-align:top;text-align:left; font:" + CssFontSize(s.FontSize) + "pt "
                                   + CssFontFamily(s.FontStyle)
                                   + " bold ;color:" + CssColour(s.ForeColor, DefaultForeColor) + ";");
}

std::string BodyColourAttribute()
{
    return EscapeTemplateAttribute(CssColour(State().BackColorBody, DefaultBackColorBody));
}

std::string HeaderColourAttribute()
{
    return EscapeTemplateAttribute(CssColour(State().BackColorHeader, DefaultBackColorHeader));
}

bool LinksWanted()
{
    const xml::ExportToXMLState& s = State();
    return ToUpperAscii(s.InsType) == "FILE SYSTEM" && s.ShowHyperlink == 0;
}

bool IsEditableField(std::string_view upperName)
{
    static constexpr std::array<std::string_view, 9> named = {"TTL", "SUB", "AU",  "KEY", "COM",
                                                              "TEM", "MNG", "CMP", "CAT"};
    // The name must already be upper-cased, as both tests are case-sensitive. These three match as
    // prefixes, so "PDF_X" passes, while the names in the array must match whole.
    if (upperName.starts_with("PDF_") || upperName.starts_with("C_P_") || upperName.starts_with("WM_"))
        return true;
    for (const std::string_view n : named)
        if (upperName == n)
            return true;
    return false;
}

int32_t FieldRangeEnd(int32_t lastField)
{
    // The index must be valid for ListXmlNames. With "TREE_PATH" at index 7 the result is 6; at
    // index 0 it is -1, which leaves an inclusive loop from 0 nothing to do.
    return ToUpperAscii(State().ListXmlNames[lastField]) == "TREE_PATH" ? lastField - 1 : lastField;
}

std::string FieldXmlName(int32_t index)
{
    return TrimValue(State().ListXmlNames[index]);
}

std::string FieldPrintName(int32_t index)
{
    return TrimValue(State().ListPrintNames[index]);
}

std::string Spacer(int32_t count)
{
    std::string nbsp = "&#160;";
    return fnMultiString(nbsp, count);
}

std::string AttributeSelect(std::string_view xmlName)
{
    return EscapeAttribute("@" + std::string(xmlName));
}

void WriteLocationBase(PageWriter& page, const DataSection& section)
{
    if (State().FileLocationShow == 2)
        page.Line(" <xsl:variable name=\"Insfld\">" + EscapeText(section.LocationBase) + "</xsl:variable>");
}

std::string RelativeLocationSelect(std::string_view xmlName)
{
    // The expression needs the $Insfld variable, so WriteLocationBase must have bound it first. In
    // XPath, substring-after gives an empty string when the base does not occur in the attribute.
    return EscapeAttribute("substring-after(@" + std::string(xmlName) + ", $Insfld)");
}

namespace {

void InformationRow(PageWriter& page, const std::string& text)
{
    const xml::ExportToXMLState& s = State();
    // The text goes in as markup, so callers escape the values in it beforehand and keep their own
    // <b> tags.
    page.Lines({"<tr level='1'><td id='" + s.CellIdLeft + "' bgcolor=\"" + HeaderColourAttribute() + "\">",
                Spacer(4) + text, "</td></tr>"});
}

std::string CheckedProduct(int64_t a, int64_t b)
{
    // The product is formed in 64 bits so that the range test sees its true value: 70,000,000 x 33
    // is 2,310,000,000, above the 32-bit limit, and raises the overflow error.
    const int64_t product = a * b;
    if (product > INT32_MAX || product < INT32_MIN)
        throw xml::RunTimeError(xml::ErrOverflow);
    return std::to_string(product);
}

} // namespace

void WriteCustomHeaderRow(PageWriter& page)
{
    const xml::ExportToXMLState& s = State();
    if (s.ShowCustomHeader != 1)
        return;
    page.Lines({"<tr><td align=\"center\" valign=\"top\" bgcolor=\"#000000\"><font size=\"4\" color=\"#FFFFFF\">",
                EscapeText(s.CustomHeader) + " </font></td></tr>"});
}

void WriteInformationRows(PageWriter& page, const DataSection& section)
{
    const xml::ExportToXMLState& s = State();
    if (s.ShowInsType == 1)
        InformationRow(page, "<b>Inspection Type : </b>" + EscapeText(s.InsType));
    if (s.ShowInsDateTime == 1)
        InformationRow(page,
                       "<b>Inspection Date - Time : </b>" + EscapeText(section.InsDate) + " - "
                           + EscapeText(section.InsTime));
    if (s.ShowFolderCount == 1)
        InformationRow(page, "<b>Folder Count : </b>" + EscapeText(section.FoldersInspected));
    // The file count needs both flags, unlike the rows above, which depend on one each.
    if (s.ShowWithFile == 1 && s.ShowFileCount == 1)
        InformationRow(page, "<b>File Count : </b>" + EscapeText(section.FilesInspected));
}

void WriteButtonRow(PageWriter& page)
{
    const xml::ExportToXMLState& s = State();
    if (s.ShowSaveButton != 1 && s.ShowPrintButton != 1)
        return;
    page.Line("<tr><td id='" + s.CellIdLeft + "'>");
    if (s.ShowPrintButton == 1)
        page.Line(
            "    <input id=\"button2\" type=\"button\" value=\"Print\" name=\"Print\" onClick=\"printWindow()\"/>");
    page.Line("</td></tr>");
}

std::string LevelButtonLine(int32_t level, int32_t inspectionNo)
{
    // The caption counts from 1 and the script arguments from 0: level 2 of inspection 1 shows "3"
    // and calls shLvl('2',0). Widening first keeps the +1 and -1 from overflowing at the 32-bit
    // limits.
    return "<input id='butLvl' type='button' height='50' width='50' value='" + std::to_string(int64_t{level} + 1)
        + "' name='butLvl' onClick=\"shLvl('" + std::to_string(level) + "'," + std::to_string(int64_t{inspectionNo} - 1)
        + ")\">";
}

std::string HeaderWidth()
{
    return CheckedProduct(State().TopLevel, 33);
}

std::string ButtonTableWidth()
{
    // TopLevel is widened before 1 is added, so the sum cannot overflow ahead of the check. For
    // TopLevel 4 this gives 175, and HeaderWidth gives 132.
    return CheckedProduct(int64_t{State().TopLevel} + 1, 35);
}

} // namespace merrowbind::views
