/*
 * Builds the shared string table and a Worksheet from the XML of their parts. The strings are read
 * first, because cells name them by index; ReadWorksheet then streams the sheet's part, storing
 * rows as the parse delivers them, and takes the view, columns and links from the document that
 * remains. Texts are interned and cells hold their ids, so the strings and the sheet must use the
 * same TextPool. What went into the model is removed from the document, which stays with the sheet
 * as the frame for writing it again.
 */
#include <algorithm>
#include "platform/box/Heartbeat.h"
#include "platform/box/ReadShare.h"
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlStream.h"
#include "platform/office/package/XmlText.h"

namespace platform::excel {

using office::package::Relationship;
using office::package::StreamedChildren;
using office::package::FindRelationship;
using office::package::SerializeNode;
using office::package::IsElement;
using office::package::FirstChild;
using office::package::NextSibling;
using office::package::Attribute;
using office::package::HasAttribute;
using office::package::NamespacedAttribute;
using office::package::Content;
using office::package::ParseXmlStreamed;
using office::package::Escaped;
using office::package::Unescaped;
namespace relationship = office::package::relationship;

namespace {

// Empties the element but keeps it in place, so it still marks where the writer has to put its
// content. A null node is accepted, which covers elements the sheet lacks.
void FreeChildren(xmlNode* node)
{
    while (node && node->children) {
        xmlNode* child = node->children;
        // xmlFreeNode does not detach a node from its parent; without the unlinking,
        // node->children would still point at the freed child.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

// The text runs of a string item, without its phonetic hints.
std::string StringItemText(xmlNode* item)
{
    std::string text;
    for (xmlNode* child = item->children; child; child = child->next) {
        if (IsElement(child, "t"))
            text += Content(child);
        else if (IsElement(child, "r"))
            text += Content(FirstChild(child, "t"));
    }
    // Unescaping is done once over the joined runs, not run by run.
    return Unescaped(text);
}

// Serialises the children only, so the element's own tags are not in the result; no children give
// an empty string.
std::string InnerXml(xmlDoc* doc, xmlNode* node)
{
    std::string inner;
    for (xmlNode* child = node->children; child; child = child->next)
        inner += SerializeNode(doc, child);
    return inner;
}

// Expects a cell that has just been cleared: the paths that find no value return without touching
// its type. A formula is kept next to the result stored with it.
void ReadCellValue(Worksheet& sheet, Cell& cell, xmlDoc* doc, xmlNode* node, const ReadStrings& strings)
{
    const std::string type = Attribute(node, "t");
    if (xmlNode* formula = FirstChild(node, "f")) {
        // The whole f element is kept, tags and attributes included, because WriteCell puts this
        // string into the cell as it is.
        cell.extra = std::make_unique<CellExtra>();
        cell.extra->formula = SerializeNode(doc, formula);
    }
    xmlNode* value = FirstChild(node, "v");
    const std::string text = value ? Content(value) : std::string();
    // An inline string has its text in "is" and not in "v", so it must be handled before a missing
    // "v" ends the read.
    if (type == "inlineStr") {
        if (xmlNode* inlineString = FirstChild(node, "is")) {
            sheet.SetText(cell, StringItemText(inlineString));
        }
        return;
    }
    if (!value)
        return;
    if (type == "s") {
        // With five strings in the table, "4" names the last one and "5" throws. An empty v names
        // no string and leaves the cell without a value.
        const uint32_t index = ParseUnsigned(text);
        if (!text.empty() && index >= strings.texts.size())
            throw ExcelError("A cell names shared string " + text + ", which the workbook lacks.");
        if (!text.empty()) {
            cell.type = CellType::Text;
            cell.text = strings.texts[index];
            if (const auto rich = strings.richTexts.find(index); rich != strings.richTexts.end()) {
                // A formula may already have made the extra; a new one here would discard it.
                if (!cell.extra)
                    cell.extra = std::make_unique<CellExtra>();
                cell.extra->richText = rich->second;
            }
        }
    } else if (type == "str" || type == "d") {
        // "str" is the text result of a formula. A "d" value, a date in ISO form, is kept as text
        // and not turned into a number.
        sheet.SetText(cell, Unescaped(text));
    } else if (type == "b") {
        cell.type = CellType::Boolean;
        cell.number = text == "1" || text == "true" ? 1 : 0;
    } else if (type == "e") {
        sheet.SetText(cell, text, CellType::Error);
    } else if (ReadNumber(text, cell.number)) {
        // Numbers come with type "n" or with no type at all; an unknown type is tried as a number
        // too. A text that ReadNumber rejects leaves the type unset.
        cell.type = CellType::Number;
    }
}

// Collects the attributes outside `modelled` as text ready to follow others in a start tag: from
// r="3" ht="20", with r modelled, comes ht="20" with a space before it.
std::string OtherAttributes(xmlNode* node, std::initializer_list<const char*> modelled)
{
    std::string out;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        const char* name = reinterpret_cast<const char*>(attr->name);
        // Namespaced attributes are left out: attr->name is only the local name, without its
        // prefix.
        if (attr->ns
            || std::any_of(modelled.begin(), modelled.end(), [&](const char* m) { return std::strcmp(m, name) == 0; }))
            continue;
        out += ' ';
        out += name;
        // libxml2 lays out the common leading fields of xmlAttr and xmlNode alike, which is what
        // makes this cast work.
        out += "=\"" + Escaped(Content(reinterpret_cast<xmlNode*>(attr)), false) + '"';
    }
    return out;
}

// The rows of the sheet's data, each read as the parse finishes it.
class RowReader {
public:
    RowReader(Worksheet& sheet, const ReadStrings& strings) : sheet_(sheet), strings_(strings) {}

    void Read(xmlNode* rowNode)
    {
        platform::box::Beat();
        // A row without a number follows the one before it: after row 5 comes 6, and a first row
        // gets 1 because the count starts at 0.
        rowNumber_ = HasAttribute(rowNode, "r") ? ParseUnsigned(Attribute(rowNode, "r")) : rowNumber_ + 1;
        if (rowNumber_ == 0 || rowNumber_ > MaxRows)
            throw ExcelError("A row of the sheet " + sheet_.name + " lies outside the sheet.");
        // A row number that occurs twice leads to the same Row: its cells are merged and the later
        // attributes hold.
        Row& row = sheet_.rows[rowNumber_];
        // Limited before the cast, since a level of 300 would otherwise wrap to 44 in a uint8_t.
        row.outlineLevel =
            static_cast<uint8_t>(std::min<uint32_t>(ParseUnsigned(Attribute(rowNode, "outlineLevel")), 7));
        const std::string hidden = Attribute(rowNode, "hidden");
        row.hidden = hidden == "1" || hidden == "true";
        // WriteRow writes r, outlineLevel and hidden from the model; kept here as well, they would
        // appear twice in the tag, which is not well-formed XML.
        row.otherAttributes = sheet_.texts->Intern(OtherAttributes(rowNode, {"r", "spans", "outlineLevel", "hidden"}));
        uint32_t column = 0;
        for (xmlNode* cellNode = FirstChild(rowNode, "c"); cellNode; cellNode = NextSibling(cellNode, "c")) {
            if (HasAttribute(cellNode, "r")) {
                // Only the column is taken from the address; the row is the one being read. A cell
                // without an address takes the column after the previous cell's, starting from 1.
                const auto ref = ParseCellName(Attribute(cellNode, "r"));
                if (!ref)
                    throw ExcelError("A cell of the sheet " + sheet_.name + " has no valid address.");
                column = ref->column;
            } else if (++column > MaxColumns) {
                throw ExcelError("A cell of the sheet " + sheet_.name + " lies outside the sheet.");
            }
            Cell& cell = sheet_.At({rowNumber_, column});
            // At may return a cell already read under this address; clearing it lets the later one
            // replace it.
            cell.ClearValue();
            cell.style = ParseUnsigned(Attribute(cellNode, "s"));
            ReadCellValue(sheet_, cell, rowNode->doc, cellNode, strings_);
        }
    }

private:
    Worksheet& sheet_;
    const ReadStrings& strings_;
    uint32_t rowNumber_ = 0;
};

void ReadColumns(Worksheet& sheet, xmlNode* cols)
{
    for (xmlNode* col = FirstChild(cols, "col"); col; col = NextSibling(col, "col")) {
        // The limits keep the loop below inside the sheet: min 0 and max 3 give columns 1 to 3,
        // min 5 and max 2 give column 5 alone, and a min beyond MaxColumns gives none.
        const uint32_t first = std::max<uint32_t>(1, ParseUnsigned(Attribute(col, "min")));
        const uint32_t last = std::min<uint32_t>(MaxColumns, std::max(first, ParseUnsigned(Attribute(col, "max"))));
        ColumnFormat format;
        format.width = std::clamp(ParseNumber(Attribute(col, "width")), 0.0, 255.0);
        const std::string hidden = Attribute(col, "hidden");
        format.hidden = hidden == "1" || hidden == "true";
        format.outlineLevel =
            static_cast<uint8_t>(std::min<uint32_t>(ParseUnsigned(Attribute(col, "outlineLevel")), 7));
        format.style = ParseUnsigned(Attribute(col, "style"));
        // The range is spread into one entry per column; WriteColumns joins equal neighbours
        // again.
        for (uint32_t c = first; c <= last; ++c)
            sheet.columns[c] = format;
    }
}

void ReadView(Worksheet& sheet, xmlNode* views)
{
    // Only the first view goes into the model; further ones stay in the document as they are.
    xmlNode* view = FirstChild(views, "sheetView");
    if (xmlNode* pane = FirstChild(view, "pane")) {
        const std::string state = Attribute(pane, "state");
        if (state == "frozen" || state == "frozenSplit") {
            const auto topLeft = ParseCellName(Attribute(pane, "topLeftCell"));
            // Without a usable topLeftCell the cell follows from the number of frozen rows and
            // columns: ySplit 2 and xSplit 1 give row 3, column 2.
            sheet.frozenAt = topLeft ? *topLeft
                                     : CellRef{std::min(MaxRows, ParseUnsigned(Attribute(pane, "ySplit")) + 1),
                                               std::min(MaxColumns, ParseUnsigned(Attribute(pane, "xSplit")) + 1)};
        }
    }
    // A view can hold a selection for each of its panes; the last one with a valid active cell
    // holds, and with none the model keeps its default.
    for (xmlNode* selection = FirstChild(view, "selection"); selection; selection = NextSibling(selection, "selection"))
        if (const auto active = ParseCellName(Attribute(selection, "activeCell")))
            sheet.activeCell = *active;
    // The writer makes the pane and selection from the model.
    for (const char* name : {"pane", "selection"}) {
        // Searched again after each removal, so repeated elements go too.
        while (xmlNode* node = FirstChild(view, name)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
}

// A link over several cells is set on the first cell of its area, and one without a valid area is
// skipped.
void ReadHyperlinks(Worksheet& sheet, xmlNode* links, const std::vector<Relationship>& relationships,
                    const std::string& folder)
{
    // A sheet of file links has a relationship a row: looked up by id, not searched for each link.
    // Where two share an id the later one holds, as a search to the end would find.
    std::unordered_map<std::string_view, const Relationship*> byId;
    // The keys are views of the ids inside `relationships`, so that list must stay unchanged while
    // the map is in use.
    byId.reserve(relationships.size());
    for (const auto& r : relationships)
        byId.insert_or_assign(r.id, &r);
    for (xmlNode* link = FirstChild(links, "hyperlink"); link; link = NextSibling(link, "hyperlink")) {
        const auto area = ParseArea(Attribute(link, "ref"));
        if (!area)
            continue;
        std::string target;
        const std::string id = NamespacedAttribute(link, "id");
        // A link with no id, or with one that has no relationship, gets an empty target but keeps
        // its location and display text.
        if (const auto found = id.empty() ? byId.end() : byId.find(id); found != byId.end())
            target = LinkTargetFromAddress(found->second->target, folder);
        sheet.SetHyperlink(area->first, target, Attribute(link, "location"), Attribute(link, "display"));
    }
}

} // namespace

// Reports progress over several parts: with 300 bytes before this part, 100 read in it and 800 in
// total, the share is 0.5. A total of 0 reports nothing, which avoids the division.
void ReadShare::Report(std::size_t readInPart) const
{
    if (total != 0)
        platform::box::ReportReadShare(
            std::min(1.0, static_cast<double>(before + readInPart) / static_cast<double>(total)));
}

ReadStrings ReadSharedStrings(std::string_view bytes, std::string_view partName, TextPool& texts,
                              const ReadShare& share)
{
    ReadStrings strings;
    // Depth 1 selects the children of the root, which are the string items.
    const StreamedChildren items{[](const xmlNode*, int depth) { return depth == 1; },
                                 [&](xmlNode* item) {
                                     platform::box::Beat();
                                     if (!IsElement(item, "si"))
                                         return;
                                     const xmlNode* root = item->parent;
                                     // Taken before the push, so the first item is 0. Equal texts
                                     // still get an entry each, because cells count positions in
                                     // the part.
                                     const auto index = static_cast<uint32_t>(strings.texts.size());
                                     strings.texts.push_back(texts.Intern(StringItemText(item)));
                                     // Formatted runs are kept where they can be written back under the default namespace.
                                     if (FirstChild(item, "r") && !(root->ns && root->ns->prefix))
                                         strings.richTexts.emplace(index, InnerXml(item->doc, item));
                                 },
                                 [&](std::size_t read) { share.Report(read); }};
    ParseXmlStreamed(bytes, partName, items);
    return strings;
}

// The sheet's name, partName and texts must be set beforehand: the parse and the errors use them.
// The relationships come by value because the list is cut down here.
void ReadWorksheet(Worksheet& sheet, std::string_view bytes, std::vector<Relationship> relationships,
                   const ReadStrings& strings, const std::string& folder, const ReadShare& share)
{
    RowReader rows(sheet, strings);
    const StreamedChildren data{
        [](const xmlNode* element, int depth) { return depth == 2 && IsElement(element, "sheetData"); },
        [&](xmlNode* child) {
            if (IsElement(child, "row"))
                rows.Read(child);
        },
        [&](std::size_t read) { share.Report(read); }};
    sheet.document = ParseXmlStreamed(bytes, sheet.partName, data);
    xmlNode* root = xmlDocGetRootElement(sheet.document.get());
    // The rows are stored during the parse, so a throw here can leave the sheet partly filled.
    if (!IsElement(root, "worksheet"))
        throw ExcelError("The part " + sheet.partName + " is not a worksheet.");
    const std::string below = Attribute(FirstChild(FirstChild(root, "sheetPr"), "outlinePr"), "summaryBelow");
    // Anything but "0" or "false" counts as true, the format's default.
    sheet.summaryBelow = below != "0" && below != "false";
    ReadView(sheet, FirstChild(root, "sheetViews"));
    ReadColumns(sheet, FirstChild(root, "cols"));
    ReadHyperlinks(sheet, FirstChild(root, "hyperlinks"), relationships, folder);
    // Has to follow the readers above, which take their data from these elements.
    for (const char* name : {"cols", "sheetData", "hyperlinks", "dimension"})
        FreeChildren(FirstChild(root, name));
    // Done after ReadHyperlinks, which looks its targets up here. The writer makes new
    // relationships for the links, so the old ones would be left over in the part.
    std::erase_if(relationships, [](const Relationship& r) { return FindRelationship({r}, relationship::Hyperlink); });
    sheet.relationships = std::move(relationships);
}

} // namespace platform::excel
