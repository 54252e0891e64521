/*
 * Writes the parts around the tree of a folder view, with the display flags of the module state
 * deciding which rows appear. The calls belong in the order header rows, button row and frame,
 * tree rows, closing, because the frame leaves elements open that the closing ends. The caller
 * opens the html, body and outer table elements beforehand, as only their end tags are written
 * here.
 */
#include "merrowbind/views/FolderViewFrame.h"

#include "merrowbind/views/PageText.h"
#include "merrowbind/xml/ExportToXMLState.h"

namespace merrowbind::views {

using xml::ExportToXMLState;

namespace {

// The td and font elements stay open, so the line written after this one has to close both.
constexpr std::string_view InfoCell =
    "  <td align=\"left\" valign=\"top\" bgcolor=\"#66cccc\"><font size=\"3\" color=\"#FFFFFF\">";

void Row(PageWriter& page, std::initializer_list<std::string_view> lines)
{
    page.Line("<tr>");
    page.Lines(lines);
    page.Line("</tr>");
}

void FolderRow(PageWriter& page, const std::string& folder, FolderViewKind kind)
{
    // A stylesheet must be well-formed XML, where &nbsp; is not a predefined entity, so that kind
    // uses &#160; while the plain page can use the HTML name. The folder must arrive escaped.
    if (kind == FolderViewKind::Stylesheet) {
        Row(page,
            {" <td align='left' valign=\"top\" bgcolor=\"#66cccc\">", "<font size=\"3\" color=\"#FFFFFF\">",
             "  <b>Inspected Folder : </b>" + folder + "&#160;&#160;&#160;", " </font>", " </td>"});
        return;
    }
    Row(page,
        {" <td align=\"left\" valign=\"top\" bgcolor=\"#66cccc\"><font size=\"3\" color=\"#FFFFFF\">",
         "  <b>Inspected Folder : </b>" + folder + "&nbsp;&nbsp;&nbsp;</font></td>"});
}

} // namespace

void WriteFolderHeaderRows(PageWriter& page, const InspectionSummary& summary, FolderViewKind kind)
{
    const ExportToXMLState& s = xml::State();
    if (s.ShowCustomHeader == 1)
        Row(page,
            {"  <td align=\"center\" valign=\"top\" bgcolor=\"#000000\"><font size=\"4\" color=\"#FFFFFF\">",
             EscapeText(s.CustomHeader) + " </font></td>"});
    if (s.ShowFolderName == 1)
        FolderRow(page, EscapeText(summary.folder), kind);
    if (s.ShowInsType == 1)
        Row(page, {InfoCell, "    <b>Inspection Type : </b>" + EscapeText(s.InsType) + "</font></td>"});
    // substr(2) drops the two leading blanks of InfoCell, so this cell line starts directly at its
    // tag.
    if (s.ShowInsDateTime == 1)
        Row(page,
            {InfoCell.substr(2),
             "    <b>Inspection Date - Time : </b>" + EscapeText(summary.date) + " - " + EscapeText(summary.time)
                 + " </font></td>"});
    if (s.ShowFolderCount == 1)
        Row(page, {InfoCell, "    <b>Folder Count : </b>" + EscapeText(summary.folders) + "</font></td>"});
    // The count appears only if files are part of the export as well, hence the second flag.
    if (s.ShowFileCount == 1 && s.ShowWithFile == 1)
        Row(page, {InfoCell, "    <b>File Count : </b>" + EscapeText(summary.files) + "</font></td>"});
}

void WriteFolderButtonRowAndFrame(PageWriter& page)
{
    const ExportToXMLState& s = xml::State();
    page.Line("<tbody>");
    if (s.ShowSaveButton == 1 || s.ShowPrintButton == 1) {
        page.Lines({"<tr>", "<td>"});
        if (s.ShowPrintButton == 1)
            page.Line(
                "    <input id=\"button2\" type=\"button\" value=\"Print\" name=\"Print\" onClick=\"printWindow()\"/>");
        page.Lines({"</td>", "</tr>"});
    }
    // The row, cell, inner table and its tbody stay open for the tree rows, as does the outer
    // tbody begun above.
    page.Lines({"<tr>", "    <td align='middle' valign='top'>",
                " <table width='100%' border='0' cellspacing='0' cellpadding='2'>", "<tbody>"});
}

void WriteFolderClosing(PageWriter& page)
{
    // The first four tags end what WriteFolderButtonRowAndFrame left open around the tree. The
    // footer row then goes into the outer tbody, which must still be open at that point.
    page.Lines({"</tbody>", "</table>", "</td>", "</tr>", "<tr>",
                "  <td align='middle' valign='top' bgcolor='#000000'><font size='3' color='#ffffff'>",
                "    " + std::string(FooterText) + "</font></td>", "</tr>", "</tbody>", "</table>", "</body>",
                "</html>"});
}

} // namespace merrowbind::views
