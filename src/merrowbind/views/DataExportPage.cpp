// The plain data export page: the export, the companion folder, the frame with the page-wide and
// per-inspection style rules, one section per Inspection, and an inert copy of the document for
// the page's scripts (a page opened from a file can neither read its document nor write one).
#include "merrowbind/views/DataExportPage.h"

#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/DataSectionParts.h"
#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/views/RowLayoutRules.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/InspectionFieldLists.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

#include "platform/fso/TextStream.h"
#include "platform/xml/PageRenderer.h"
#include "platform/xml/XmlDocument.h"

namespace merrowbind::views {

using namespace merrowbind::xml;
using platform::box::Icon;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr std::string_view Indent = "    &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// Loads XMLDataFileName; after the "You have error " box, the parse failure's number.
int32_t LoadDocument(XmlDocument& document)
{
    if (document.Load(State().XMLDataFileName))
        return 0;
    ShowBox("You have error " + document.LastParseError().reason, DefaultTitle, Icon::None);
    // Callers take a status above 0 as failure, so a parse code of zero or below must not be
    // passed on as it is: -5 would read as success and is returned as 1.
    return document.LastParseError().errorCode > 0 ? document.LastParseError().errorCode : 1;
}

// Prepares text for a quoted script string that itself sits in an HTML attribute. The order
// matters: the browser undoes the attribute escaping first and only then parses the script, so the
// script escaping has to be the inner layer.
std::string ScriptArgument(std::string_view text)
{
    return EscapeAttribute(EscapeScriptString(text));
}

// Writes everything up to the first section. The outer table and its body are left open on
// purpose: the sections follow as rows of that table, and WriteFoot adds the last row and closes
// it.
void WriteHead(PageWriter& page, const std::string& filesFolder)
{
    const ExportToXMLState& s = State();
    // The folder is the companion folder's bare name, so "Report_FILES" gives the script source
    // "Report_FILES/scripts.js", which the browser resolves against the page's own place.
    const std::string folder = EscapeAttribute(filesFolder);
    page.Lines({"<html>", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
                "<title>Quiddex: Data Export</title>",
                "<SCRIPT language=\"JavaScript\" src=\"" + folder + "/scripts.js\"></SCRIPT>",
                "<SCRIPT language=\"VBScript\" src=\"" + folder + "/VBScripts.vbs\"></SCRIPT>",
                "<STYLE TYPE=\"text/css\">", "<!--",
                "    TD      {vertical-align:top;text-align:left; font:" + CssFontSize(s.FontSize) + "pt "
                    + CssFontFamily(s.FontStyle) + " bold ;color:" + CssColour(s.ForeColor, DefaultForeColor) + ";}"});
    // Both calls write style rules, so they have to stay between the opening of the style element
    // above and its closing below.
    fnGetForeColor(page);
    WriteRowLayoutRules(page);
    // The three texts are quoted and escaped as script arguments, while RHlink is a number and
    // goes in bare.
    const std::string load = "fnGetTagsExport('" + ScriptArgument(filesFolder) + "','" + ScriptArgument(s.XmlFileName)
        + "'," + std::to_string(s.RHlink) + ",'" + ScriptArgument(s.InsFolderLocationPass) + "')";
    page.Lines({"-->", "</STYLE>", "</head>", "<body onload=\"" + load + "\">",
                "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">", "<tbody><tr><td>",
                "<table width='100%' border=\"0\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
                "<tbody><tr><td><H1>Quiddex Export Data</H1></td></tr>", "<tr><td>"});
    if (s.ShowPrintButton == 1)
        page.Line(
            "    <input id=\"button2\" type=\"button\" value=\"Print\" name=\"Print\" onClick=\"printWindow()\"/>");
    page.Lines(
        {"    <input id=\"button2\" type=\"button\" value=\"Save Data\" name=\"Save\" onClick=\"fnSaveFile(1)\"/>",
         "</td></tr>", "</tbody></table></td></tr>"});
}

// The copy of the document goes in a part at a time, as it is read, before the body's end.
void WriteFoot(PageWriter& page)
{
    // Adds the footer as the last row of the table that WriteHead opened, then closes that table.
    // The document copy comes after it, outside the table, and is read again from the file rather
    // than taken from the parsed document.
    page.Lines({"<tr><td><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
                "<tbody><tr><td align='middle' valign='top' bgcolor='#000000'><font size='3' color='#ffffff'>",
                "    " + std::string(FooterText) + "</font></td>", "</tr></tbody></table>",
                "</td></tr></tbody></table>"});
    platform::xml::WriteDocumentCopy(State().XMLDataFileName, [&page](std::string_view part) { page.Text(part); });
    page.Line("</body></html>");
}

// S6 and S11: a header cell that folds the section.
std::string HeaderCell(std::string_view id)
{
    return "<tr level='0'><td id='" + std::string(id) + "' name='" + std::string(id) + "' expanded=\"true\" "
        + "onclick=\"ExCl_InF(this)\" bgcolor=\"" + HeaderColourAttribute() + "\" style=\"" + HeaderCellStyle() + "\">";
}

// The text goes in as markup, since the callers pass bold labels; they must therefore escape the
// values they join to it.
void SummaryRow(PageWriter& page, const std::string& text)
{
    page.Lines({"<tr level='1'><td id='" + State().CellIdLeft + "' bgcolor=\"" + HeaderColourAttribute() + "\">",
                std::string(Indent) + text, "</td></tr>"});
}

// Writes the section's heading rows and then opens the results table with its first row. That row
// is left open for the level buttons and the column headers, and WriteSection closes it.
void WriteSummaryRows(PageWriter& page, const SummaryTexts& summary, const std::string& filesFolder)
{
    const ExportToXMLState& s = State();
    const std::string image = "   <IMG src=\"" + EscapeAttribute(filesFolder) + "/col.gif\">";
    if (s.ShowCustomHeader == 1)
        page.Lines({"<tr><td align='center' bgcolor=\"#000000\"><font size=\"4\" color=\"#FFFFFF\">",
                    EscapeText(s.CustomHeader) + " </font></td></tr>"});
    if (s.ShowFolderName == 1)
        page.Lines({HeaderCell("InF"), image,
                    "  <b>Inspected Folder : </b>" + EscapeText(summary.folder) + "&#160;&#160;&#160;", " </td></tr>"});
    if (s.ShowInsType == 1)
        SummaryRow(page, "<b>Inspection Type : </b>" + EscapeText(s.InsType));
    if (s.ShowInsDateTime == 1)
        SummaryRow(page,
                   "<b>Inspection Date - Time : </b>" + EscapeText(summary.date) + " - " + EscapeText(summary.time));
    if (s.ShowFolderCount == 1)
        SummaryRow(page, "<b>Folder Count : </b>" + EscapeText(summary.folders));
    // The file count needs two settings: with files left out of the export, ShowFileCount alone
    // does not bring up the row.
    if (s.ShowWithFile == 1 && s.ShowFileCount == 1)
        SummaryRow(page, "<b>File Count : </b>" + EscapeText(summary.files));
    page.Lines(
        {HeaderCell("InF1"), image, "  <b>Inspected Results : </b>&#160;&#160;&#160;", " </td></tr>",
         "<tr level='1'><td id='" + s.CellIdLeft + "'><table   border='1' cellspacing='0' cellpadding='2'><tbody>",
         "<tr>"});
}

// One button per level from the root to TopLevel; `section` counts the sections from 0.
void WriteLevelButtons(PageWriter& page, int32_t section)
{
    const ExportToXMLState& s = State();
    // The level is widened to 64 bits so that neither the width products nor the loop counter can
    // overflow. A TopLevel of 3 gives a cell width of 105, a bar width of 140 and four buttons.
    const int64_t top = s.TopLevel;
    const std::string cell = "<td id='" + s.CellIdLeft + "'>";
    page.Lines(
        {"<th align='left' width='" + std::to_string(top * 35) + "' class='" + std::string(LevelHeadClass) + "'>",
         "<table width='" + std::to_string((top + 1) * 35) + "' border='0' cellspacing='0' cellpadding='2' class='"
             + std::string(LevelBarClass) + "'><tbody>",
         "<tr>"});
    // Labels count from 1 but the script gets the level counted from 0: for TopLevel 3 the
    // captions are 1 to 4 and the arguments '0' to '3'. The section number tells the script which
    // section the button belongs to.
    for (int64_t k = 0; k <= top; ++k)
        page.Lines({cell,
                    "<input id='butLvl' type='button' height='50' width='50' value='" + std::to_string(k + 1)
                        + "' name='butLvl' onClick=\"shLvl('" + std::to_string(k) + "'," + std::to_string(section)
                        + ")\"/>&nbsp;&nbsp;&nbsp;",
                    "</td>"});
    page.Lines({cell + "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>", "</tr></tbody>", "</table>", "</th>"});
}

void WriteColumnHeaders(PageWriter& page, int32_t last)
{
    const ExportToXMLState& s = State();
    // Entries 0 and 1 of the field lists get no column here. Names are compared in upper case, so
    // the letter case of a field name does not matter.
    for (int32_t i = 2; i <= last; ++i) {
        const std::string upper = ToUpperAscii(FieldXmlName(i));
        const std::string label = EscapeText(FieldPrintName(i));
        if (upper == "F_TP" && s.ShowFileType == 1)
            continue;
        // The location column depends on FileLocationShow: 1 writes just the hidden header, 2
        // writes the hidden one and a visible one, and other values write just the visible one.
        // The rows must supply matching cells, or the columns after it shift.
        if (upper == "F_L" && (s.FileLocationShow == 1 || s.FileLocationShow == 2))
            page.Lines({"   <th STYLE=\"DISPLAY:NONE\" width='0'>", label, "   </th>"});
        if (upper != "F_L" || s.FileLocationShow != 1)
            page.Lines({"   <th>", label, "   </th>"});
    }
}

// The settings, edit page and field lists of one inspection, then its section. 0, the failure
// that ends the sections (settings, edit page, field lists), or through `rows` the rows' failure.
int32_t WriteSection(PageWriter& page, const XmlNode& inspection, const std::string& filesFolder, int32_t& sections,
                     int32_t& rows)
{
    ExportToXMLState& s = State();
    SummaryTexts summary;
    // The depth starts from 0 for each inspection, so that a deeper section before it cannot give
    // this one too many level buttons.
    s.TopLevel = 0;
    if (const int32_t status = fnGetAttributeFromExport(inspection, summary); status > 0)
        return status;
    // fnCreateEditDialog takes a non-const reference, so it gets a copy; the folder name used
    // further down stays as it is.
    std::string unused = filesFolder;
    if (const int32_t status = fnCreateEditDialog(unused); status > 0)
        return status;
    // The first markup of the section comes after the settings and the edit page, so a failure in
    // either returns without leaving a half-written row. The background colour also has to wait
    // for this inspection's settings.
    page.Lines({"<tr><td>",
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"left\" bgcolor=\""
                    + BodyColourAttribute() + "\" ins=\"" + EscapeAttribute(s.UnkIdText) + "\">",
                "<tbody><tr></tr>"});
    // Counts this section before its buttons are written, hence the minus one below: the first
    // section passes 0, the second 1. Root children that are not inspections do not count.
    ++sections;
    std::vector<platform::xml::Attribute> types, widths;
    ReadInspectionFieldLists(inspection, types, widths);
    // The field lists are rebuilt from this inspection's own types and widths, and must be in
    // place before the column headers and rows read them.
    if (const int32_t status = fnPrepareFieldNameFromXML(&types, &widths); status > 0)
        return status;
    WriteSummaryRows(page, summary, filesFolder);
    WriteLevelButtons(page, sections - 1);
    // Only the table layout has column headers; in the record layout the header row holds just the
    // level buttons.
    if (s.TableView == 1)
        WriteColumnHeaders(page, FieldRangeEnd(SectionLastField()));
    page.Line("</tr>");
    if (inspection.HasChildNodes()) {
        const int32_t status = s.TableView == 1
            ? fnGetChild_For_Export(inspection, page, filesFolder, summary.folder)
            : fnGetChild_For_FlatExport(inspection, page, filesFolder, summary.folder);
        // A row failure is remembered rather than returned, so the section is still closed and the
        // next one written. The first one wins: if one inspection's rows fail with 13 and a later
        // one's with 5, rows stays 13.
        if (status > 0 && rows == 0)
            rows = status;
    }
    page.Lines({"<tr><td></td></tr>", "</tr></tbody></table>", "</tbody></table>", "</td></tr>"});
    return 0;
}

int32_t PrepareHtmlForExport()
{
    ExportToXMLState& s = State();
    s.XsltMode = 0;
    s.WithFieldAttributes = 1;
    const int32_t exported = fnExportToXML();
    // A failed export ends the run with its own box: the view of what the file holds and the boxes
    // of its reload would follow a failure the user has been told of.
    if (exported > 0)
        return exported;
    // Read once: the style rules and the sections all take this document.
    s.XmlDocument = std::make_unique<XmlDocument>();
    if (const int32_t status = LoadDocument(*s.XmlDocument); status > 0)
        return status;
    std::string folderPath, filesFolder;
    // Must come before the head and the sections: it sets XmlFileName, which the head passes to
    // the page's script, and CompanionFolderPath, where the edit page goes. Up to here a failure
    // returns before the page is opened.
    if (const int32_t copied = fnCopyFiles(folderPath, filesFolder); copied > 0)
        return copied;
    PageWriter page(s.HTMLViewFileName);
    WriteHead(page, filesFolder);
    // The status is held back until the foot is written and the page closed.
    const int32_t sections = fnPrepareHTML_For_Export_for_EachInspect(page, filesFolder);
    WriteFoot(page);
    page.Close();
    // A failed section still completes the page, but is never passed off as success.
    return sections;
}

} // namespace

int32_t fnPrepareHTML_For_Export()
{
    return RunProcedure("fnPrepareHTML_For_Export", PrepareHtmlForExport);
}

int32_t fnPrepareHTML_For_Export_for_EachInspect(PageWriter& OutStream, const std::string& FilesFolderName)
{
    // Has its own RunProcedure inside that of fnPrepareHTML_For_Export: an exception from a
    // section becomes a status here, so the caller still gets to write the foot.
    return RunProcedure("fnPrepareHTML_For_Export_for_EachInspect", [&] {
        const ExportToXMLState& s = State();
        // Without a document in the state an empty node stands in for the root, so that case and a
        // document without a root element end in the same error.
        const XmlNode root = s.XmlDocument ? s.XmlDocument->DocumentElement() : XmlNode();
        if (!root)
            throw RunTimeError(ErrObjectNotSet);
        int32_t sections = 0, rows = 0;
        for (const XmlNode& child : root.ChildNodes()) {
            if (ToUpperAscii(child.NodeName()) != "INSPECTION")
                continue;
            if (const int32_t status = WriteSection(OutStream, child, FilesFolderName, sections, rows); status > 0)
                return status;
        }
        return rows;
    });
}

} // namespace merrowbind::views
