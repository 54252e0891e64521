// The table layout of a data export section: the summary table, then a data table with one
// button per folder level, one title per field and one row per Folder and File element.
#include "merrowbind/views/DataExportViews.h"
#include "merrowbind/views/DataSectionParts.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/views/RowLayoutRules.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

namespace merrowbind::views {

using xml::ExportToXMLState;
using xml::State;
using xml::ToUpperAscii;

namespace {

// Selects the markup of a row: RootFolder for a folder at level 0, Folder for deeper ones, File
// for files. The same cell writers serve the three forms, and several of their differences are
// indentation only.
enum class RowForm { RootFolder, Folder, File };

// Opens a title cell that is kept in the header row but not displayed. The caller writes the text
// and the closing tag.
constexpr std::string_view Hidden = "   <th STYLE=\"DISPLAY:NONE\" width='0'>";
// This and the FT attribute must come straight after the start tag they belong to. XSLT does not
// allow an attribute to be added to an element once it has content.
constexpr std::string_view LevelAttribute =
    "<xsl:attribute name=\"level\"><xsl:value-of select = \"@level\"/></xsl:attribute>";
constexpr std::string_view FtAttribute = "<xsl:attribute name=\"FT\"><xsl:value-of select = \"@FT\"/></xsl:attribute>";
// Reads the full location from its own attribute, whatever field name the calling cell writer was
// given.
constexpr std::string_view LocationValue = "<xsl:value-of select = \"@F_L_ORG\"/>";

// The root folder shares the indentation of the other folders; only files have their own.
std::string Indent(RowForm form, std::string_view folders, std::string_view files)
{
    return std::string(form == RowForm::File ? files : folders);
}

// Opens a row, a cell and a table that stay open when it returns. The data table is written inside
// them, and the last lines of WriteRowTemplate close them, so the two must be changed together.
void WriteSummaryTable(PageWriter& page, const DataSection& section)
{
    const ExportToXMLState& s = State();
    const std::string folder = EscapeTemplateAttribute(section.FilesFolderName);
    page.Lines({"<tr><td>",
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"left\" bgcolor=\""
                    + BodyColourAttribute() + "\" ins=\"" + s.UnkIdText + "\"><tbody>"});
    WriteCustomHeaderRow(page);
    // Only the folder line depends on this setting; the results line further down is written
    // either way.
    if (s.ShowFolderName == 1)
        page.Lines({"<tr level='0'>",
                    " <td id='InF' name='InF' align='left' valign=\"top\" expanded=\"true\" onclick=\"ExCl_InF(this)\" "
                    "bgcolor=\""
                        + HeaderColourAttribute() + "\" style=\"" + HeaderCellStyle() + "\">",
                    "   <IMG id='img1' name='img1' src=\"" + folder + "/col.gif\"></IMG>",
                    "  <b>Inspected Folder : </b>" + EscapeText(section.InspectedFolder) + Spacer(3), " </td>",
                    "</tr>"});
    WriteInformationRows(page, section);
    WriteButtonRow(page);
    page.Lines({"<tr level='0'><td id='InF1' name='InF1' expanded=\"true\" onclick=\"ExCl_InF(this)\" bgcolor=\""
                    + HeaderColourAttribute() + "\" style=\"" + HeaderCellStyle() + "\">",
                "   <IMG src=\"" + folder + "/col.gif\"></IMG>", "  <b>Inspected Results : </b>" + Spacer(3),
                "</td></tr>"});
}

// Forms the first title cell of the data table, above the column that holds the folder images.
void WriteLevelButtons(PageWriter& page, const DataSection& section)
{
    page.Lines({"<th align='left' width='" + HeaderWidth() + "' class='" + std::string(LevelHeadClass) + "'>",
                "<table width='" + ButtonTableWidth() + "' border='0' cellspacing='0' cellpadding='2' class='"
                    + std::string(LevelBarClass) + "'>",
                "<tbody><tr>"});
    // Both ends count: a top level of 2 gives three buttons, for levels 0, 1 and 2, and a top
    // level of 0 still gives one. The inspection number goes with each button because a page can
    // hold several sections.
    const int32_t top = State().TopLevel;
    for (int32_t level = 0; level <= top; ++level)
        page.Lines({"<td>", LevelButtonLine(level, section.InspectionNo),
                    "       <xsl:text disable-output-escaping='yes'>", " ", "</xsl:text>", "</input>", "</td>"});
    page.Lines({"<td>", "       <xsl:text disable-output-escaping='yes'>", "   ", "</xsl:text>", "</td></tr>",
                "</tbody></table>", "</th>"});
}

void WriteTitleCells(PageWriter& page, int32_t last)
{
    const ExportToXMLState& s = State();
    // The name title comes first, then a hidden one for the cell WriteLocationCell adds to each
    // row right after the name. Fields from 3 on follow in the loop.
    page.Lines({"   <th>", EscapeText(FieldPrintName(2)), "   </th>", Hidden, "F_L_H", "   </th>"});
    for (int32_t i = 3; i <= last; ++i) {
        const std::string n = ToUpperAscii(FieldXmlName(i));
        const std::string p = EscapeText(FieldPrintName(i));
        // These two columns get a hidden title in place of the visible one, under the same
        // settings that leave only a hidden cell in the rows.
        if ((n == "F_TP" && s.ShowFileType == 1) || (n == "F_L" && s.FileLocationShow == 1)) {
            page.Lines({Hidden, p, "   </th>"});
            continue;
        }
        // Setting 2 puts a hidden title before the visible one, as WriteLocationField puts a
        // hidden full location before the relative one.
        if (n == "F_L" && s.FileLocationShow == 2)
            page.Lines({Hidden, p, "   </th>"});
        page.Lines({"   <th>", p, "   </th>"});
    }
}

// Written right after the name cell in all three row forms, and independent of FileLocationShow,
// so the full location is in the row under each setting of the location column.
void WriteLocationCell(PageWriter& page)
{
    page.Lines({" <td class='qdxHidden' id='fld1'>", "                  " + std::string(LocationValue), " </td>"});
}

void WriteNameCell(PageWriter& page, RowForm form)
{
    const std::string id = State().CellIdLeft;
    // Asked once for the whole cell, so the opening and the closing link tags are either both
    // written or both left out.
    const bool link = LinksWanted();
    const std::string opening = form == RowForm::RootFolder ? "  "
        : form == RowForm::Folder                           ? "              "
                                                            : "        ";
    page.Line(opening + "<td id='" + id + "' name='fld1'>");
    // The tag is written as escaped text with output escaping turned off: the stylesheet sees
    // plain text and stays well formed, while the finished page gets a real tag. The link points
    // to "#"; the row's location is in the hidden cell that follows.
    if (link)
        page.Lines({"       <xsl:text disable-output-escaping='yes'>", "&lt;a href='#'&gt;", "</xsl:text>"});
    page.Line(Indent(form, "                  ", "           ") + "<xsl:value-of select = \""
              + AttributeSelect(FieldXmlName(2)) + "\"/>");
    if (link)
        page.Lines({"<xsl:text disable-output-escaping='yes'>", "&lt;/a&gt;", "</xsl:text>"});
    page.Line(form == RowForm::RootFolder ? " </td>" : form == RowForm::Folder ? "  </td>" : "        </td>");
}

// Closes its own cell, unlike the other two field writers, so WriteFieldCells must go on to the
// next field without writing the cell tail.
void WriteHiddenTypeCell(PageWriter& page, const std::string& n)
{
    page.Lines({"   <td class='qdxHidden' id='fld1'>",
                "                  <xsl:value-of select = \"" + AttributeSelect(n) + "\"/>", "   </td>"});
}

// The location column's cells, without the cell tail.
void WriteLocationField(PageWriter& page, RowForm form, const std::string& n)
{
    const ExportToXMLState& s = State();
    const std::string id = s.CellIdLeft;
    const std::string hiddenOpen = Indent(form, "              ", "        ") + "<td class='qdxHidden' id='fld1'";
    const std::string hiddenClose = Indent(form, "              ", "        ") + "</td>";
    const std::string visibleOpen = Indent(form, "              ", "        ") + "<td id='" + id + "' name='fld1'>";
    // Each way out of this method leaves one cell open for the tail in WriteFieldCells. Setting 1
    // leaves the hidden cell open, since it is the only one.
    if (s.FileLocationShow == 1) {
        page.Lines({hiddenOpen + ">", "                  " + std::string(LocationValue)});
        return;
    }
    const std::string value = Indent(form, "                  ", "             ") + std::string(LocationValue);
    // Two cells: the hidden one with the full location is closed here, and the visible one with
    // the location relative to the inspected folder is left open.
    if (s.FileLocationShow == 2) {
        page.Lines({hiddenOpen + ">", value, hiddenClose,
                    form == RowForm::RootFolder ? "              <td id='fld1'>" : visibleOpen,
                    " <xsl:value-of select=\"" + RelativeLocationSelect(n) + "\"/>", "&#160;"});
        return;
    }
    page.Lines({hiddenOpen + ">", value, hiddenClose, visibleOpen});
    // The level goes onto the visible cell, so it has to be written before the value below gives
    // that cell content. The root folder's cell gets none.
    if (form != RowForm::RootFolder)
        page.Line(Indent(form, "                  ", "           ") + std::string(LevelAttribute));
    page.Line(Indent(form, "                  ", "           ") + "<xsl:value-of select = \"" + AttributeSelect(n)
              + "\"/>");
}

// Any other field's opening line and content, without the cell tail.
void WritePlainField(PageWriter& page, RowForm form, const std::string& n)
{
    const ExportToXMLState& s = State();
    const std::string upper = ToUpperAscii(n);
    // The size fields are tested first, so they take the right-hand cell id and are not marked as
    // editable, even in a file row. Folder rows get no editing marks for other fields either.
    if (upper == "F_SZ" || upper == "PDF_PG_SZ")
        page.Line("              <td id='" + s.CellIdRight + "' name='fld1'>");
    else if (form == RowForm::File && IsEditableField(upper))
        page.Line("<td id='" + s.CellIdLeft + "' ed='0' in='" + EscapeTemplateAttribute(n) + "' name='Fld'>");
    else
        page.Line("<td id='" + s.CellIdLeft + "' name='" + (form == RowForm::File ? "Fld" : "Fld1") + "'>");
    // A plain value-of would leave the line feeds as they are, and HTML shows those as spaces. The
    // named template that is called here stands once in the stylesheet, written by WritePageEnd.
    if (upper == "ML_BD")
        page.Lines({"<xsl:call-template name=\"line-breaks\">", "<xsl:with-param name=\"text\" select=\"@Ml_Bd\"/>",
                    "</xsl:call-template>"});
    else
        page.Line("                  <xsl:value-of select = \"" + AttributeSelect(n) + "\"/>");
}

void WriteFieldCells(PageWriter& page, RowForm form, int32_t last)
{
    const ExportToXMLState& s = State();
    // Starts at 3 because WriteNameCell has already written field 2. The end is included, as in
    // WriteTitleCells, and both are given the same value.
    for (int32_t i = 3; i <= last; ++i) {
        const std::string n = FieldXmlName(i);
        const std::string upper = ToUpperAscii(n);
        if (upper == "F_TP" && s.ShowFileType == 1) {
            WriteHiddenTypeCell(page, n);
            continue;
        }
        if (upper == "F_L")
            WriteLocationField(page, form, n);
        else
            WritePlainField(page, form, n);
        if (form != RowForm::File && upper == "F_L" && s.RootType == "VFLD")
            page.Line("&#160;");
        // Closes the cell that the field writer left open. The space before it keeps the cell from
        // being empty when the attribute has no value; it is a numeric reference because XML does
        // not define nbsp by name.
        page.Lines({"&#160;",
                    form == RowForm::RootFolder   ? "              </td>"
                        : form == RowForm::Folder ? "   </td>"
                                                  : " </td>"});
    }
}

// The level and FT attributes follow the row's start tag directly, before the first cell. The
// cells then come in the order of the titles: images, name, hidden location, fields.
void WriteFolderRow(PageWriter& page, RowForm form, int32_t last, const DataSection& section)
{
    const std::string folder = EscapeTemplateAttribute(section.FilesFolderName);
    page.Lines({form == RowForm::RootFolder ? "       <tr id='HFld' name='HFld'>" : "       <tr id='OFld' name='OFld'>",
                "              " + std::string(LevelAttribute), "              " + std::string(FtAttribute),
                "              <td id='" + State().CellIdLeft + "' name='Fld' expanded=\"true\">",
                "                  <IMG src=\"" + folder + "/col.gif\"></IMG>",
                "                  <IMG src=\"" + folder + "/OF.gif\"></IMG>", "              </td>"});
    WriteNameCell(page, form);
    WriteLocationCell(page);
    WriteFieldCells(page, form, last);
    page.Line(form == RowForm::RootFolder ? "       </tr>" : "   </tr>");
}

void WriteFolderRows(PageWriter& page, int32_t last, const DataSection& section)
{
    // Written ahead of the loop, so that it comes once for the section and not once for each
    // element.
    WriteLocationBase(page, section);
    // Visits each element below the inspection with this number, at any depth and in document
    // order. The loop and its two variables stay in force after this method: WriteFileRows tests
    // the type, and WriteRowTemplate closes the loop. An element without FT passes none of the
    // tests and gives no row.
    page.Lines({"<xsl:for-each select =\"//Inspection[" + std::to_string(section.InspectionNo) + "]//child::*\" >",
                "  <xsl:variable name=\"type\" select=\"@FT\"/>", "  <xsl:variable name=\"ID\" select=\"@level\"/>",
                "  <xsl:if test=\"($type = 0)\">", "    <xsl:if test=\"($ID = 0)\">"});
    WriteFolderRow(page, RowForm::RootFolder, last, section);
    // Ends the level 0 test before the one for deeper levels opens. Both stand inside the folder
    // test, so one element passes at most one of them.
    page.Lines({"    </xsl:if>", "    <xsl:if test=\"($ID > 0)\">"});
    WriteFolderRow(page, RowForm::Folder, last, section);
    page.Lines({"  </xsl:if>", " </xsl:if>"});
}

void WriteFileRows(PageWriter& page, int32_t last)
{
    const std::string id = State().CellIdLeft;
    // Relies on the type variable set by WriteFolderRows, so it can only be written after that
    // method and before the loop is closed. Because folders and files share one loop, a file's row
    // comes below that of its folder.
    page.Lines({"    <xsl:if test=\"($type = 1)\">", "     <tr id='Fl'>", "        " + std::string(LevelAttribute),
                "        " + std::string(FtAttribute), "        <td id='" + id + "' name='Fld'>", "        </td>"});
    WriteNameCell(page, RowForm::File);
    WriteLocationCell(page);
    WriteFieldCells(page, RowForm::File, last);
    page.Lines({" </tr>", "</xsl:if>"});
}

// Folder rows of a virtual-folder root never carry links; the file rows follow the setting.
void WriteRowTemplate(PageWriter& page, int32_t last, const DataSection& section)
{
    ExportToXMLState& s = State();
    const bool virtualRoot = s.RootType == "VFLD";
    // The name cell asks LinksWanted while it is being written, so the setting is changed just for
    // the folder rows. It has to be put back before the file rows, which follow the user's choice.
    const uint8_t remembered = s.ShowHyperlink;
    if (virtualRoot)
        s.ShowHyperlink = 1;
    WriteFolderRows(page, last, section);
    if (virtualRoot)
        s.ShowHyperlink = remembered;
    if (s.ShowWithFile == 1)
        WriteFileRows(page, last);
    // Ends the loop over the elements first, then the data table, and last the table, cell and row
    // that WriteSummaryTable opened.
    page.Lines({"</xsl:for-each>", "<tr></tr>", "</tbody></table>", "</td></tr></tbody></table>", "</td></tr>"});
}

} // namespace

int32_t fnPrepareXSLT_For_Export_For_Each_Node(PageWriter& OutStream, const DataSection& section)
{
    const int32_t status = xml::RunProcedure("fnPrepareXSLT_For_Export_For_Each_Node", [&] {
        WriteSummaryTable(OutStream, section);
        OutStream.Lines({"<tr level='1'><td align='middle' valign='top'>",
                         "<table width='100%' border='1' cellspacing='0' cellpadding='2'>", "<tbody><tr>"});
        // Worked out once and handed to the titles and the rows alike, so that both end at the
        // same field.
        const int32_t last = FieldRangeEnd(section.LastField);
        WriteLevelButtons(OutStream, section);
        WriteTitleCells(OutStream, last);
        OutStream.Line("</tr>");
        WriteRowTemplate(OutStream, last, section);
        // Set only when the whole section has been written; a positive status from RunProcedure is
        // stored in its place below.
        State().ErrorLevel = 0;
        return 0;
    });
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

} // namespace merrowbind::views
