// The rows of the plain data export page: one per Folder and File element, in document order, so
// the k-th row of a section stands for the k-th element the view makes a row of. Every value is
// escaped for the place it lands in; a row is built whole before it is written.
#include "merrowbind/views/DataExportPage.h"
#include "merrowbind/views/DataExportViews.h"
#include "merrowbind/views/DataSectionParts.h"
#include "merrowbind/views/NodeRow.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

#include <array>
#include <optional>
#include <vector>

namespace merrowbind::views {

using namespace merrowbind::xml;
using platform::xml::XmlNode;

namespace {

using Lines = std::vector<std::string>;

// Held in upper case because IsPropertyChild compares them with an upper-cased node name. An
// element with one of these names gets no row, and WalkNodes does not go down into it either.
constexpr std::array<std::string_view, 6> PropertyChildren = {"ATTPROPWIDTH", "ATTPROPTYPE", "CUSTPROPWIDTH",
                                                              "CUSTPROPTYPE", "CUSTPROPXML", "CUSTPROPPRINT"};

// Already markup, so it is put in after escaping; EscapeText would turn its ampersand into visible
// text. It stands in for a value with nothing left once trimmed.
constexpr std::string_view Blank = "&nbsp;";
constexpr std::string_view HiddenCell = "<td class='qdxHidden' id='Fld'>";

bool IsPropertyChild(const XmlNode& node)
{
    // The name is upper-cased once and must then match in full: attPropWidth is found, ATTPROP is
    // not.
    const std::string name = ToUpperAscii(node.NodeName());
    for (const std::string_view property : PropertyChildren)
        if (name == property)
            return true;
    return false;
}

// What one row needs beyond its element.
struct RowContext {
    // The members are references, so a context is good only during the build call WalkNodes makes
    // it for. Both folders are held unescaped; the code that puts them into a cell escapes them.
    const XmlNode& element;
    const RowValues& row;
    const std::string& filesFolder;
    const std::string& inspectedFolder;
};

// A missing attribute throws, while one that is present but empty is returned and shown as a
// blank. The throw comes while the row is still being collected, so no part of that row has
// reached the page.
std::string FieldValue(const XmlNode& element, const std::string& name)
{
    const std::optional<std::string> value = element.GetAttribute(name);
    if (!value)
        throw RunTimeError(ErrObjectNotSet);
    return *value;
}

// Kind "0" alone is a folder; any other kind takes the file branch of the row builders. Links are
// stricter and want exactly "1" there.
bool IsFolderRow(const RowContext& c)
{
    return c.row.kind == "0";
}

// The link address of the row's node, when its values may be linked at all.
std::optional<std::string> LinkOf(const RowContext& c)
{
    // A folder row gets no link when the root type is VFLD. A row that is not a folder needs kind
    // "1", so kind "2" is shown as plain text.
    if (!LinksWanted() || (IsFolderRow(c) ? State().RootType == "VFLD" : c.row.kind != "1"))
        return std::nullopt;
    // A missing address means plain text here, not the exception FieldValue would throw. The same
    // trimmed text is tested and returned, since a leading blank would hide the "file:" or "//"
    // that IsPageLink looks for at the start.
    const std::optional<std::string> address = c.element.GetAttribute("F_L_ORG");
    if (!address || !IsPageLink(TrimValue(*address)))
        return std::nullopt;
    return TrimValue(*address);
}

// The text must arrive as finished markup, because it may be Blank or hold line breaks. Only the
// address is escaped here.
std::string Linked(const std::string& text, const std::optional<std::string>& link)
{
    return link ? "<a href=\"" + EscapeAttribute(*link) + "\" target=_blank>" + text + "</a>" : text;
}

// A mail body is escaped first, then its line feeds become line breaks.
std::string WithBreaks(const std::string& escaped)
{
    return ReplaceAll(TrimValue(escaped), "\n", "<BR>");
}

std::string TableValue(const std::string& name, const std::string& raw)
{
    if (TrimValue(raw).empty())
        return std::string(Blank);
    const std::string escaped = EscapeText(raw);
    // Only a mail body that holds a line feed is trimmed and given breaks; other values keep their
    // outer blanks.
    return name == "Ml_Bd" && escaped.find('\n') != std::string::npos ? WithBreaks(escaped) : escaped;
}

std::string RecordValue(const std::string& name, const std::string& raw)
{
    std::string value = EscapeText(raw);
    if (name == "Ml_Bd") {
        if (value.find('\n') != std::string::npos)
            value = WithBreaks(value);
        // A mail body starts on a line of its own below its label, so "a\nb" becomes break, a,
        // break, b. An empty body gets no leading break, which would keep the last test from
        // seeing that it is empty.
        if (!TrimValue(value).empty())
            value = "<br>" + value;
    }
    return TrimValue(value).empty() ? std::string(Blank) : value;
}

// The location below the inspected folder: every occurrence of the folder removed.
std::string CutLocation(const std::string& raw, const std::string& inspectedFolder)
{
    // The cut is made on raw text, before escaping, so that a folder name with an ampersand still
    // matches. With folder "C:\In", the location "C:\In\a.txt" becomes "\a.txt", and "C:\In"
    // itself becomes a blank.
    const std::string cut = inspectedFolder.empty() ? raw : RemoveAll(raw, inspectedFolder);
    return TrimValue(cut).empty() ? std::string(Blank) : EscapeText(cut);
}

std::string RowStart(const RowContext& c)
{
    // Both row builders call this for folders only, so the kind is "0" and needs neither quotes
    // nor escaping. Level 2 gives id OFld, level=2 and FT=0; only level 0 is marked HFld.
    return std::string(c.row.level == 0 ? "<tr id='HFld' name='HFld' level=" : "<tr id='OFld' name='OFld' level=")
        + std::to_string(c.row.level) + " FT=" + c.row.kind + ">";
}

// Brings its own double quotes, so callers add none. The kind is escaped because a row that is not
// a folder can have any text there but "0".
std::string FileType(const RowContext& c)
{
    return "\"" + EscapeAttribute(c.row.kind) + "\"";
}

void AddFolderImages(Lines& lines, const RowContext& c)
{
    // The last line pushed here closes a cell that the caller has opened just before.
    const std::string folder = EscapeAttribute(c.filesFolder);
    lines.push_back("     <IMG src=\"" + folder + "/col.gif\">");
    lines.push_back("     <IMG src=\"" + folder + "/OF.gif\">");
    lines.push_back("</td>");
}

void AddCell(Lines& lines, std::string opening, std::string text)
{
    lines.push_back(std::move(opening));
    lines.push_back(std::move(text));
    lines.push_back("</td>");
}

// One field cell of the table layout, chosen in the order the rules give.
void AddTableCell(Lines& lines, const RowContext& c, int32_t i, const std::optional<std::string>& link)
{
    const ExportToXMLState& s = State();
    const std::string name = FieldXmlName(i);
    const std::string upper = ToUpperAscii(name);
    const std::string& title = s.CellIdLeft;
    // Read before the cell is chosen, so a missing attribute throws even for a hidden type column,
    // whose cell is left empty.
    const std::string raw = FieldValue(c.element, name);
    const std::optional<std::string> cellLink = i == 2 ? link : std::nullopt;
    const std::string value = Linked(TableValue(name, raw), cellLink);
    if (upper == "F_TP" && s.ShowFileType == 1)
        AddCell(lines, std::string(HiddenCell), "");
    else if (upper == "F_L" && s.FileLocationShow == 1)
        AddCell(lines, std::string(HiddenCell), value);
    else if (upper == "F_L" && s.FileLocationShow == 2) {
        // Setting 2 gives two cells for one field: the full location in the hidden cell, then the
        // location with the inspected folder cut out in the visible one.
        AddCell(lines, std::string(HiddenCell), value);
        AddCell(lines, "<td id='" + title + "' name='Fld'>", Linked(CutLocation(raw, c.inspectedFolder), cellLink));
    } else if (upper == "F_SZ" || upper == "PDF_PG_SZ")
        AddCell(lines, "<td id='" + s.CellIdRight + "' name='Fld'>", value);
    else if (!IsFolderRow(c) && IsEditableField(upper))
        AddCell(lines, "<td id='" + title + "' ed='0' in='" + EscapeAttribute(name) + "' name='Fld'>", value);
    else
        AddCell(lines, "<td id='" + title + "' name='Fld'>", value);
}

Lines TableRow(const RowContext& c)
{
    const ExportToXMLState& s = State();
    Lines lines;
    if (IsFolderRow(c)) {
        lines.push_back(RowStart(c));
        lines.push_back("<td id='" + s.CellIdLeft + "' expanded='true'>");
        AddFolderImages(lines, c);
    } else {
        lines.push_back("<tr id='" + s.CellIdLeft + "' name ='Fl' level=" + std::to_string(c.row.level)
                        + " FT=" + FileType(c) + ">");
        // Stands below the cell that holds the images in folder rows, so the fields start in the
        // same column in both kinds of row.
        lines.push_back("<td></td>");
    }
    const std::optional<std::string> link = LinkOf(c);
    // The end is included: a last field of 5 gives fields 2, 3, 4 and 5.
    const int32_t last = FieldRangeEnd(SectionLastField());
    for (int32_t i = 2; i <= last; ++i)
        AddTableCell(lines, c, i, link);
    lines.push_back("</tr>");
    return lines;
}

// One line of a record (field positions from 3); nothing for a hidden file type.
void AddRecordLine(Lines& lines, const RowContext& c, int32_t i)
{
    const ExportToXMLState& s = State();
    const std::string name = FieldXmlName(i);
    const std::string upper = ToUpperAscii(name);
    // Tested before the value is read, so here, unlike in AddTableCell, a missing attribute of a
    // hidden type field does not throw.
    if (upper == "F_TP" && s.ShowFileType == 1)
        return;
    const std::string raw = FieldValue(c.element, name);
    lines.push_back(" <tr>");
    lines.push_back(!IsFolderRow(c) && IsEditableField(upper)
                        ? "<td id='" + s.CellIdLeft + "' ed='0' in='" + EscapeAttribute(name) + "'>"
                        : "<td id='" + s.CellIdLeft + "'>");
    lines.push_back("<b>");
    lines.push_back("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + EscapeText(FieldPrintName(i)) + " : ");
    lines.push_back("</b>");
    // The location's label is written under each setting. Setting 2 follows it with the cut
    // location, setting 1 with no value, and other settings with the full one.
    if (upper != "F_L")
        lines.push_back(RecordValue(name, raw));
    else if (s.FileLocationShow == 2)
        lines.push_back(CutLocation(raw, c.inspectedFolder));
    else if (s.FileLocationShow != 1)
        lines.push_back(RecordValue(name, raw));
    lines.push_back("</td>");
    lines.push_back(" </tr>");
}

Lines RecordRow(const RowContext& c)
{
    const ExportToXMLState& s = State();
    const std::string& title = s.CellIdLeft;
    Lines lines;
    if (IsFolderRow(c)) {
        lines.push_back(RowStart(c));
        lines.push_back("<td id='" + title + "' name='Fld' expanded='true'>");
        AddFolderImages(lines, c);
    } else {
        lines.push_back("<tr id ='Fl' level=" + std::to_string(c.row.level) + " FT=" + FileType(c) + ">");
        lines.push_back("<td id='" + title + "'></td>");
    }
    // Read directly and not through FieldValue, so an element without a name still gets its
    // record, with a blank title.
    const std::optional<std::string> name = c.element.GetAttribute("F_Nm");
    const std::string titleValue = !name || TrimValue(*name).empty() ? std::string(Blank) : EscapeText(*name);
    for (std::string line :
         {"<td id='" + title + "' name='Fld'>",
          std::string("<table width='100%' border='0' cellspacing='0' cellpadding='2'>"), std::string(" <tbody>"),
          std::string(" <tr>"), " <td id='" + title + "'>", std::string("<b>"), EscapeText(FieldPrintName(2)),
          std::string("</b>"), Linked(titleValue, LinkOf(c)), std::string(" </td>"), std::string(" </tr>")})
        lines.push_back(std::move(line));
    // Field 2 has already given the title its label, so the record lines start at 3.
    const int32_t last = FieldRangeEnd(SectionLastField());
    for (int32_t i = 3; i <= last; ++i)
        AddRecordLine(lines, c, i);
    for (const char* line : {"</td>", "</tr>", "</tbody>", "</table>", "</td>", "</tr>"})
        lines.push_back(line);
    return lines;
}

using Walker = int32_t (*)(const XmlNode&, PageWriter&, const std::string&, const std::string&);
using RowBuilder = Lines (*)(const RowContext&);

// The walker passed as self is the public function that called, so each depth of the tree runs
// under RunProcedure again, with the same row builder.
int32_t WalkNodes(std::string_view procedure, Walker self, RowBuilder build, const XmlNode& element, PageWriter& page,
                  const std::string& filesFolder, const std::string& inspectedFolder)
{
    return RunProcedure(procedure, [&] {
        // Keeps the first positive status from below. Later siblings are still walked, so a
        // failure in one subtree does not drop the rows after it.
        int32_t first = 0;
        for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
            if (!child.IsElement() || IsPropertyChild(child))
                continue;
            const RowValues row = ReadRowValues(child);
            // Skipping here also passes over the element's children, because the step down comes
            // later in the loop.
            if (row.kind != "0" && State().ShowWithFile != 1)
                continue;
            for (const std::string& line : build({child, row, filesFolder, inspectedFolder}))
                page.Line(line);
            // Going down right after the element's own row keeps document order: a folder A
            // holding B and C, followed by D, gives A, B, C, D.
            if (child.HasChildNodes())
                if (const int32_t status = self(child, page, filesFolder, inspectedFolder); status > 0 && first == 0)
                    first = status;
        }
        return first;
    });
}

} // namespace

bool IsPageLink(std::string_view address)
{
    // Tested first, because the colon in "file:" would fail the last test.
    if (StartsWithIgnoreCase(address, "file:"))
        return true;
    if (address.starts_with("//") || address.starts_with("\\\\"))
        return false;
    const size_t colon = address.find(':');
    return colon == std::string_view::npos || address.find_first_of("/?#") < colon;
}

// The element passed in gets no row itself; the rows start with its children.
int32_t fnGetChild_For_Export(const XmlNode& element, PageWriter& OutStream, const std::string& FilesFolderName,
                              const std::string& InspectedFolder)
{
    return WalkNodes("fnGetChild_For_Export", fnGetChild_For_Export, TableRow, element, OutStream, FilesFolderName,
                     InspectedFolder);
}

int32_t fnGetChild_For_FlatExport(const XmlNode& element, PageWriter& OutStream, const std::string& FilesFolderName,
                                  const std::string& InspectedFolder)
{
    return WalkNodes("fnGetChild_For_FlatExport", fnGetChild_For_FlatExport, RecordRow, element, OutStream,
                     FilesFolderName, InspectedFolder);
}

} // namespace merrowbind::views
