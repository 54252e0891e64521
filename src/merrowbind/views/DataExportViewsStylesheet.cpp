// The data export view: the export, then the stylesheet frame around one section per
// "Inspection" of the document, each in the layout and with the settings it was exported with.
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/DataExportViews.h"
#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/views/RowLayoutRules.h"
#include "merrowbind/views/StylesheetRun.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/InspectionFieldLists.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

#include "platform/xml/XmlDocument.h"

#include <utility>

namespace merrowbind::views {

using namespace merrowbind::xml;
using platform::box::Icon;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Leaves the outer table, its last row and that row's cell open. The sections are written into
// this cell, and the first line of WritePageEnd closes it.
void WritePageHead(PageWriter& page, const std::string& pageFolder)
{
    const ExportToXMLState& s = State();
    // The text lands in a script string inside an attribute, so it is escaped from the inside out:
    // first for the script, then for the attribute. The readers undo the layers in the opposite
    // order, and swapping the calls would leave the wrong layer outermost.
    const auto script = [](const std::string& text) { return EscapeTemplateAttribute(EscapeScriptString(text)); };
    const std::string folder = EscapeTemplateAttribute(pageFolder);
    page.Lines({"<xsl:stylesheet",
                "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"",
                "version = \"1.0\" >",
                "<xsl:output method=\"html\"/>",
                "<xsl:template match=\" / \">",
                "<xsl:call-template name=\"style1\"/>",
                "<html>",
                "<head>",
                "<title>Quiddex: Data Export</title>",
                "",
                "<SCRIPT language=\"JavaScript\" src=\"" + folder + "/scripts.js\"></SCRIPT>",
                "<SCRIPT language=\"VBScript\" src=\"" + folder + "/VBScripts.vbs\"></SCRIPT>",
                "",
                "</head>",
                "<body onload=\"fnGetTagsExport('" + script(pageFolder) + "','" + script(s.XmlFileName) + "',"
                    + std::to_string(s.RHlink) + ",'" + script(s.InsFolderLocationPass) + "')\">",
                "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
                "<tbody><tr><td>",
                "<table width='100%' border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
                "<tbody><tr><td>",
                "<H1>Quiddex Export Data</H1>",
                "</td></tr>",
                "<tr><td>"});
    if (s.ShowPrintButton == 1)
        page.Line(
            "    <input id=\"button2\" type=\"button\" value=\"Print\" name=\"Print\" onClick=\"printWindow()\"/>");
    page.Lines(
        {"    <input id=\"button2\" type=\"button\" value=\"Save Data\" name=\"Save\" onClick=\"fnSaveFile(0)\"/>",
         "</td></tr>", "</tbody></table></td></tr>", "<tr><td>"});
}

// Besides closing the page, this writes the two named templates that earlier output calls: style1
// from the page head and line-breaks from mail body cells. XSLT lets a template be called before
// the place where it is defined.
void WritePageEnd(PageWriter& page)
{
    const ExportToXMLState& s = State();
    page.Lines({"</td></tr>", "<tr><td>",
                "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
                " <tbody><tr><td align='middle' valign='top' bgcolor='#000000'><font size='3' color='#ffffff'>",
                "    " + std::string(FooterText) + "</font></td>", "</tr></tbody></table>",
                "</td></tr></tbody></table>", "</body>", "</html>", "</xsl:template>", "<xsl:template name=\"style1\">",
                "<STYLE>",
                "    TD      {vertical-align:top;text-align:left;font:" + EscapeText(CssFontSize(s.FontSize)) + "pt "
                    + EscapeText(CssFontFamily(s.FontStyle))
                    + " bold ;color:" + EscapeText(CssColour(s.ForeColor, DefaultForeColor)) + ";}"});
    fnGetForeColor(page); // its failure has shown its box; the page is completed all the same
    WriteRowLayoutRules(page);
    // The line-breaks template calls itself on the text after the first line feed: "a", line feed,
    // "b" writes a, a break, then b from the second call. The line feed is given as a character
    // reference because an XML parser turns a literal one in an attribute into a space.
    page.Lines({"</STYLE>", "</xsl:template>", "<xsl:template name=\"line-breaks\">", "<xsl:param name=\"text\"/>",
                " <xsl:choose>", "   <xsl:when test=\"contains($text,'&#10;')\">",
                "    <xsl:value-of select=\"substring-before($text,'&#10;')\"/>", "    <br/>",
                "    <xsl:call-template name=\"line-breaks\">",
                "     <xsl:with-param name=\"text\" select=\"substring-after($text,'&#10;')\"/>",
                "    </xsl:call-template>", "   </xsl:when>", "   <xsl:otherwise>",
                "     <xsl:value-of select=\"$text\"/>", "   </xsl:otherwise>", "  </xsl:choose>", "</xsl:template>",
                "</xsl:stylesheet>"});
}

// One inspection's settings, edit page, field lists and section; 0 or the failing step's status.
int32_t WriteInspection(PageWriter& page, const XmlNode& inspection, DataSection& section)
{
    ExportToXMLState& s = State();
    SummaryTexts summary;
    if (const int32_t status = fnGetAttributeFromExport(inspection, summary); status > 0)
        return status;
    // The same section object serves each inspection, so these values must be replaced before the
    // section is written, or those of the inspection before would show.
    section.InspectedFolder = summary.folder;
    section.LocationBase = summary.folder;
    section.InsDate = summary.date;
    section.InsTime = summary.time;
    section.FoldersInspected = summary.folders;
    section.FilesInspected = summary.files;
    // A copy is handed over, so nothing the call may write to its argument can reach the page
    // folder that the section's image addresses are built from.
    std::string unused = section.FilesFolderName;
    if (const int32_t status = fnCreateEditDialog(unused); status > 0)
        return status;
    std::vector<platform::xml::Attribute> types, widths;
    ReadInspectionFieldLists(inspection, types, widths);
    if (const int32_t status = fnPrepareFieldNameFromXML(&types, &widths); status > 0)
        return status;
    // Asked only after this inspection's field lists have been handed on, because SectionLastField
    // searches the current list of names.
    section.LastField = SectionLastField();
    return s.TableView == 1 ? fnPrepareXSLT_For_Export_For_Each_Node(page, section)
                            : fnPrepareXSLT_For_FlatExport_For_Each_Node(page, section);
}

int32_t WriteSections(PageWriter& page, const XmlDocument& document, const std::string& pageFolder)
{
    DataSection section;
    section.FilesFolderName = pageFolder;
    for (const XmlNode& child : document.DocumentElement().ChildNodes()) {
        // The level buttons run from 0 to this value, so it starts again at 0 and a deeper
        // inspection earlier in the document does not lend its levels to this one.
        State().TopLevel = 0;
        if (ToUpperAscii(child.NodeName()) != "INSPECTION")
            continue;
        // Counts inspections alone; other children of the root do not move it. The table layout
        // uses the number as an XPath position, and those start at 1, so it is raised before the
        // section is written.
        ++section.InspectionNo;
        if (const int32_t status = WriteInspection(page, child, section); status > 0)
            return status;
    }
    return 0;
}

int32_t PrepareXsltForExport()
{
    ExportToXMLState& s = State();
    // These settings are made before the export runs. MirrorOutline is wanted for that one call
    // only and is switched off again before the status is looked at.
    s.XsltMode = 1;
    s.WithFieldAttributes = 1;
    s.MirrorOutline = true;
    const int32_t interim = fnExportToXML();
    s.MirrorOutline = false;
    // A failed export ends the run with its own box: the view of what the file holds and the boxes
    // of its reload would follow a failure the user has been told of.
    if (interim > 0) {
        // Cleared so that a later run cannot take the outline of this failed export for its own.
        s.OutlineWritten = false;
        return interim;
    }
    // The sections and the style rules all take this document: the outline the export built as it
    // wrote, or, when it wrote nothing, the file as it is.
    if (!std::exchange(s.OutlineWritten, false)) {
        // The flag was taken and cleared in one step by the test above. If the reload fails, the
        // export's own status is returned, which cannot be positive at this point.
        s.XmlDocument = std::make_unique<XmlDocument>();
        if (!ReloadExportedOutline(*s.XmlDocument))
            return interim;
    }
    // Refers into the document that the state owns, so the state's pointer must not be replaced
    // until the sections have been written.
    const XmlDocument& document = *s.XmlDocument;
    std::string pageFolder;
    // Runs before the page is opened because it supplies the folder that the head and the sections
    // put into their addresses.
    if (const int32_t placed = PlaceStylesheet(pageFolder); placed > 0)
        return placed;
    PageWriter page(s.XSLTFileName);
    WritePageHead(page, pageFolder);
    // A failed section ends the run here, without the page end and without FinishStylesheet.
    if (const int32_t status = WriteSections(page, document, pageFolder); status > 0)
        return status;
    WritePageEnd(page);
    return FinishStylesheet(page, interim);
}

} // namespace

// The result is the last position to show, itself included. With F_T_H at position 7 it is 6;
// without that name in the list, LastFieldColumn decides. Names are trimmed before the comparison,
// but their case must match.
int32_t SectionLastField()
{
    const ExportToXMLState& s = State();
    const int32_t upper = s.ListXmlNames.UpperBound();
    for (int32_t i = 0; i <= upper; ++i)
        if (TrimValue(s.ListXmlNames[i]) == "F_T_H")
            return i - 1;
    return s.LastFieldColumn;
}

int32_t fnPrepareXSLT_For_Export()
{
    const int32_t status = RunProcedure("fnPrepareXSLT_For_Export", PrepareXsltForExport);
    // Only a positive status is stored; otherwise ErrorLevel stays as the steps below left it.
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

} // namespace merrowbind::views
