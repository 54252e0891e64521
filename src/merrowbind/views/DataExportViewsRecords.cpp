// The record layout of a data export section: the summary table, one button per folder level,
// and one row per Folder and File element whose cell lists its fields as "name : value" lines.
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

// The three kinds of row. An element with FT 0 is a TopFolder at level 0 and a Folder at a level
// above 0; an element with FT 1 is a File.
enum class Block { TopFolder, Folder, File };

// Copies the location attribute as it stands; it goes into hidden cells, whatever form of the
// location the visible cell shows.
constexpr std::string_view LocationValue = "<xsl:value-of select = \"@F_L_ORG\"/>";

// Picks between two spellings where the top folder and the other folders share one and files have
// their own, mostly differing in indentation.
std::string ByBlock(Block block, std::string_view folders, std::string_view files)
{
    return std::string(block == Block::File ? files : folders);
}

std::string HeaderCell(std::string_view id)
{
    return "<tr level='0'><td id='" + std::string(id) + "' name='" + std::string(id)
        + "' align='left' valign=\"top\" expanded=\"true\" onclick=\"ExCl_InF(this)\" bgcolor=\""
        + HeaderColourAttribute() + "\" style=\"" + HeaderCellStyle() + "\">";
}

// Writes the heading rows of the section and leaves the results table's first row open;
// WriteLevelButtons fills and closes that row.
void WriteSummaryTable(PageWriter& page, const DataSection& section)
{
    const ExportToXMLState& s = State();
    // XSLT reads braces in attributes of output elements as expressions, so a folder name needs
    // the template escaping, not just that of plain markup. The closing IMG tag is required
    // because the stylesheet must be well-formed XML.
    const std::string image = "   <IMG src=\"" + EscapeTemplateAttribute(section.FilesFolderName) + "/col.gif\"></IMG>";
    page.Lines({"<tr>", "<td>",
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"left\" bgcolor=\""
                    + BodyColourAttribute() + "\" ins=\"" + s.UnkIdText + "\">",
                "<tbody>"});
    WriteCustomHeaderRow(page);
    if (s.ShowFolderName == 1)
        page.Lines({HeaderCell("InF"), image,
                    "  <b>Inspected Folder : </b>" + EscapeText(section.InspectedFolder) + Spacer(3), "</td></tr>"});
    WriteInformationRows(page, section);
    WriteButtonRow(page);
    page.Lines({HeaderCell("InF1"), image, "  <b>Inspected Results : </b>" + Spacer(3), "</td></tr>",
                "<tr level='1'><td align='middle' valign='top'>",
                "<table width='100%' border='1' cellspacing='0' cellpadding='2'><tbody>", "<tr>"});
}

void WriteLevelButtons(PageWriter& page, const DataSection& section)
{
    const std::string id = State().CellIdLeft;
    page.Lines({"<th align='left' width='" + HeaderWidth() + "' class='" + std::string(LevelHeadClass) + "'>",
                "<table width='" + ButtonTableWidth() + "' border='0' cellspacing='0' cellpadding='2' class='"
                    + std::string(LevelBarClass) + "'><tbody>",
                "<tr>"});
    const int32_t top = State().TopLevel;
    // One button for each level from 0 to TopLevel, so a TopLevel of 2 gives three. The closing
    // input tag after each LevelButtonLine ends the element which that line leaves open.
    for (int32_t level = 0; level <= top; ++level)
        page.Lines({"<td id='" + id + "'>", LevelButtonLine(level, section.InspectionNo),
                    "       <xsl:text disable-output-escaping='yes'>", " ", "</xsl:text>", "</input>", "</td>"});
    // The blanks sit in xsl:text because an XSLT processor drops text made up only of white space
    // elsewhere in a stylesheet.
    page.Lines({"<td>", "       <xsl:text disable-output-escaping='yes'>", "   ", "</xsl:text>",
                "</td></tr></tbody></table>", "</th>", "</tr>"});
}

// Opens the test, the row and its first cell for one kind of element. The test and the row stay
// open until WriteBlock closes them.
void WriteBlockOpening(PageWriter& page, Block block, const DataSection& section)
{
    const std::string id = State().CellIdLeft;
    const std::string a = ByBlock(block, "              <xsl:attribute name=", "        <xsl:attribute name=");
    // The xsl:attribute lines must directly follow the row tag: XSLT does not allow attributes to
    // be added to an element once it has children. They copy the source element's level and type
    // onto the row.
    page.Lines({block == Block::TopFolder    ? "    <xsl:if test=\"($ID = 0)\">"
                    : block == Block::Folder ? "    <xsl:if test=\"($ID > 0)\">"
                                             : "    <xsl:if test=\"($type = 1)\">",
                block == Block::TopFolder    ? "       <tr id='HFld' name='HFld'>"
                    : block == Block::Folder ? "       <tr id='OFld' name='OFld'>"
                                             : "     <tr id='Fl'>",
                a + "\"level\"><xsl:value-of select = \"@level\"/></xsl:attribute>",
                a + "\"FT\"><xsl:value-of select = \"@FT\"/></xsl:attribute>"});
    // File rows get an empty first cell, which keeps their fields aligned with those of the folder
    // rows; the two images are for folders only.
    if (block == Block::File) {
        page.Lines({"        <td id='" + id + "' name='Fld'>", "        </td>"});
        return;
    }
    const std::string folder = EscapeTemplateAttribute(section.FilesFolderName);
    page.Lines({block == Block::TopFolder
                    ? "              <td id='" + id + "' name='Fld' align='left' valign=\"top\" expanded=\"true\">"
                    : "              <td id='" + id + "' name='Fld' expanded=\"true\">",
                "                  <IMG src=\"" + folder + "/col.gif\"></IMG>",
                "                  <IMG src=\"" + folder + "/OF.gif\"></IMG>", "              </td>"});
}

// Writes field 2 as the record's title and opens the inner table whose further rows hold the
// remaining fields. The second cell of the outer row, opened here, is closed by WriteBlock.
void WriteTitleSection(PageWriter& page, Block block)
{
    const ExportToXMLState& s = State();
    const std::string id = s.CellIdLeft;
    const std::string f = AttributeSelect(FieldXmlName(2));
    // The top folder's print name is written as the list holds it.
    const std::string p = EscapeText(block == Block::TopFolder ? s.ListPrintNames[2] : FieldPrintName(2));
    page.Lines({block == Block::TopFolder    ? "              <td id='" + id + "' name='fld1'>"
                    : block == Block::Folder ? std::string(" <td id='fld1'>")
                                             : "        <td id='" + id + "' name='fld1'>",
                block == Block::TopFolder ? "<table width='100%' border='0' cellspacing='0' cellpadding='2'><tbody>"
                                          : "<table width='100%' border='0' cellspacing='0' cellpadding='2'>",
                block == Block::TopFolder ? " <tr><td id='" + id + "'>" : " <tbody><tr><td id='" + id + "'>", "<B>",
                p + " : ", "</B>"});
    // Read once so that the opening and the closing anchor tags are written together or not at
    // all.
    const bool link = LinksWanted();
    if (link)
        page.Lines({"       <xsl:text disable-output-escaping='yes'>", "&lt;a href='#'&gt;", "</xsl:text>"});
    page.Line((block == Block::TopFolder    ? ""
                   : block == Block::Folder ? " "
                                            : "           ")
              + std::string("<xsl:value-of select = \"") + f + "\"/>");
    if (link)
        page.Lines({"<xsl:text disable-output-escaping='yes'>", "&lt;/a&gt;", "</xsl:text>"});
    const std::string lead = ByBlock(block, " ", "  ");
    // Two hidden cells follow the title: an empty one and one with the stored location, so the row
    // carries its location even when the field lines show none.
    page.Lines({ByBlock(block, " </td>", "  </td>"), lead + "<td class='qdxHidden'></td>",
                lead + "<td class='qdxHidden' id='fld1'>", lead + std::string(LocationValue),
                ByBlock(block, " </td>", "  </td>"), ByBlock(block, " </tr>", "  </tr>")});
}

// The name is written as markup, so it must come in already escaped.
void WriteNameLines(PageWriter& page, const std::string& p)
{
    page.Lines({"<B>", Spacer(4), p + " : ", "</B>"});
}

// Writes a hidden cell with the stored location and, unless FileLocationShow is 1, a visible cell
// after it. On both paths the last cell is left open, because WriteFieldLine ends the cell and the
// row for both.
void WriteLocationLines(PageWriter& page, Block block, const std::string& x, const std::string& p)
{
    const uint8_t show = State().FileLocationShow;
    const std::string cellIndent = ByBlock(block, "              ", "        ");
    page.Lines(
        {cellIndent + "<td class='qdxHidden' id='fld1'>",
         (block == Block::File && show != 1 ? "             " : "                  ") + std::string(LocationValue)});
    if (show == 1)
        return;
    page.Line(cellIndent + "</td>");
    page.Line(cellIndent + "<td id='" + State().CellIdLeft + "' name='fld1'>");
    WriteNameLines(page, p);
    // With 2 the visible text is the location relative to the inspected folder; values other than
    // 1 and 2 show the attribute in full.
    if (show == 2)
        page.Lines({" <xsl:value-of select=\"" + RelativeLocationSelect(x) + "\"/>", "&#160;"});
    else
        page.Line(ByBlock(block, "                  ", "           ") + "<xsl:value-of select = \"" + AttributeSelect(x)
                  + "\"/>");
}

// Writes one visible name and value, leaving its cell open for WriteFieldLine to close.
void WritePlainLines(PageWriter& page, Block block, const std::string& x, const std::string& p)
{
    const std::string id = State().CellIdLeft;
    const std::string upper = ToUpperAscii(x);
    if (block == Block::TopFolder)
        page.Line("              <td id='" + id + "' name='fld1'>");
    else if (block == Block::File && IsEditableField(upper))
        page.Line("<td id='" + id + "' ed='0' in='" + EscapeTemplateAttribute(x) + "' name='fld1'>");
    else
        page.Line("<td id='" + id + "' name='fld1'>");
    WriteNameLines(page, p);
    // A browser folds line ends into blanks, so this text goes through a named template. The
    // finished stylesheet must define "line-breaks", since a call to an undefined template is an
    // error in XSLT.
    if (upper == "ML_BD")
        page.Lines({"<BR/>", "<xsl:call-template name=\"line-breaks\">",
                    "<xsl:with-param name=\"text\" select=\"@Ml_Bd\"/>", "</xsl:call-template>"});
    else
        page.Line("                  <xsl:value-of select = \"" + AttributeSelect(x) + "\"/>");
}

void WriteFieldLine(PageWriter& page, Block block, int32_t i)
{
    const ExportToXMLState& s = State();
    const std::string x = FieldXmlName(i);
    const std::string upper = ToUpperAscii(x);
    const std::string p = EscapeText(FieldPrintName(i));
    page.Line(block == Block::File ? " <tr id='Fl'>" : "       <tr>");
    // The file type stays in the row as a hidden cell instead of being left out, so its value is
    // still in the page. This path closes its own cell and row and must return before the shared
    // ending below.
    if (upper == "F_TP" && s.ShowFileType == 1) {
        page.Lines({"   <td class='qdxHidden' id='fld1'>",
                    "                  <xsl:value-of select = \"" + AttributeSelect(x) + "\"/>", " </td></tr>"});
        return;
    }
    if (upper == "F_L")
        WriteLocationLines(page, block, x, p);
    else
        WritePlainLines(page, block, x, p);
    if (block != Block::TopFolder && s.RootType == "VFLD" && upper == "F_L")
        page.Line("&#160;");
    page.Lines({"&#160;", block == Block::Folder ? "</td></tr>" : " </td></tr>"});
}

void WriteBlock(PageWriter& page, Block block, int32_t last, const DataSection& section)
{
    WriteBlockOpening(page, block, section);
    WriteTitleSection(page, block);
    // Starts at 3 because field 2 is already the title. With a last field below 3 the record
    // consists of the title alone.
    for (int32_t i = 3; i <= last; ++i)
        WriteFieldLine(page, block, i);
    // Closes in reverse what the opening and the title left open: the inner table, its cell and
    // row, then the test.
    page.Lines({" </tbody></table>", " </td></tr>", block == Block::File ? " </xsl:if>" : "    </xsl:if>"});
}

// Folder blocks of a virtual-folder root never carry links; the file block follows the setting.
void WriteNodeTemplate(PageWriter& page, int32_t last, const DataSection& section)
{
    ExportToXMLState& s = State();
    const bool virtualRoot = s.RootType == "VFLD";
    // The setting lives in the shared state and is read while the blocks are written, so it is
    // switched and put back around the folder blocks. With "VFLD" and a setting of 0, folders are
    // written under 1 and files under 0 again.
    const uint8_t remembered = s.ShowHyperlink;
    if (virtualRoot)
        s.ShowHyperlink = 1;
    WriteLocationBase(page, section);
    // The path selects the inspection's descendants at every depth in document order, so one flat
    // loop yields the rows of the whole tree. The variables are set anew for each element, and the
    // tests in the blocks rely on them.
    page.Lines({"<xsl:for-each select =\"//Inspection[" + std::to_string(section.InspectionNo) + "]//child::*\" >",
                "  <xsl:variable name=\"type\" select=\"@FT\"/>", "  <xsl:variable name=\"ID\" select=\"@level\"/>",
                "  <xsl:if test=\"($type = 0)\">"});
    WriteBlock(page, Block::TopFolder, last, section);
    WriteBlock(page, Block::Folder, last, section);
    // Ends the test for folders. The file block has to come after it, since an element with type 1
    // would never get through a test for type 0.
    page.Line("  </xsl:if>");
    if (virtualRoot)
        s.ShowHyperlink = remembered;
    // When files are not wanted their block is missing from the stylesheet, so file elements in
    // the document produce no row.
    if (s.ShowWithFile == 1)
        WriteBlock(page, Block::File, last, section);
    // After the loop, closes the results table and then the section's outer table, which
    // WriteSummaryTable opened.
    page.Lines({"</xsl:for-each>", "<tr></tr></tbody></table></td></tr>", "</tbody></table></td></tr>"});
}

} // namespace

int32_t fnPrepareXSLT_For_FlatExport_For_Each_Node(PageWriter& OutStream, const DataSection& section)
{
    const int32_t status = xml::RunProcedure("fnPrepareXSLT_For_FlatExport_For_Each_Node", [&] {
        WriteSummaryTable(OutStream, section);
        // Applies the tree-path rule to the section's own last field, which DataSection holds
        // without it.
        const int32_t last = FieldRangeEnd(section.LastField);
        WriteLevelButtons(OutStream, section);
        WriteNodeTemplate(OutStream, last, section);
        // Unlike fnCreateEditDialog, this procedure clears ErrorLevel on success, so afterwards it
        // tells the outcome of this section and not of an earlier step.
        State().ErrorLevel = 0;
        return 0;
    });
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

} // namespace merrowbind::views
