/*
 * Writes a worksheet and its relationships part piece by piece, so that the text of a large sheet
 * need not be in memory at once. PrepareWorksheet must run first: it completes the sheet's
 * document and registers the shared strings. WorksheetWriter then walks the children of the
 * document's root, copying what the model does not hold and writing rows, columns, links and
 * dimension from the model. Both writers make the links' ids independently, from the same
 * relationships and in the same order of links, so the sheet must not change until both are done.
 */
#include <algorithm>
#include "platform/box/Heartbeat.h"
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlText.h"
#include "platform/text/HexDigit.h"
#include "platform/text/PercentEncoding.h"

namespace platform::excel {

using office::package::PieceWriter;
using office::package::Relationship;
using office::package::RelationshipIdMaker;
using office::package::AppendRelationshipsStart;
using office::package::AppendRelationship;
using office::package::AppendRelationshipsEnd;
using office::package::SerializeNode;
using office::package::LocalName;
using office::package::FirstChild;
using office::package::Attribute;
using office::package::HasAttribute;
using office::package::Content;
using office::package::SetAttribute;
using office::package::AppendChild;
using office::package::OrderedChild;
using office::package::AppendEscaped;
namespace relationship = office::package::relationship;

namespace {

constexpr const char* RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The order the format requires of a worksheet's children, which OrderedChild is given to place an
// element that is missing. A new name has to go in at its proper position, and the array's size
// must grow with it.
constexpr std::array<const char*, 39> WorksheetOrder = {"sheetPr",
                                                        "dimension",
                                                        "sheetViews",
                                                        "sheetFormatPr",
                                                        "cols",
                                                        "sheetData",
                                                        "sheetCalcPr",
                                                        "sheetProtection",
                                                        "protectedRanges",
                                                        "scenarios",
                                                        "autoFilter",
                                                        "sortState",
                                                        "dataConsolidate",
                                                        "customSheetViews",
                                                        "mergeCells",
                                                        "phoneticPr",
                                                        "conditionalFormatting",
                                                        "dataValidations",
                                                        "hyperlinks",
                                                        "printOptions",
                                                        "pageMargins",
                                                        "pageSetup",
                                                        "headerFooter",
                                                        "rowBreaks",
                                                        "colBreaks",
                                                        "customProperties",
                                                        "cellWatches",
                                                        "ignoredErrors",
                                                        "smartTags",
                                                        "drawing",
                                                        "legacyDrawing",
                                                        "legacyDrawingHF",
                                                        "drawingHF",
                                                        "picture",
                                                        "oleObjects",
                                                        "controls",
                                                        "webPublishItems",
                                                        "tableParts",
                                                        "extLst"};

using text::HexDigitValue;
using text::IsUnreserved;
using text::PercentDecoded;
using text::PercentEncoded;

// An absolute path that lexical normalisation leaves as it is: no empty, "." or ".." segment
// (a trailing slash stays either way). Most links are such paths, and normalising costs more than
// the rest of writing one.
bool IsNormalAbsolute(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    for (size_t start = 1; start < path.size();) {
        // At the last segment find returns npos, which becomes the path's length, so that segment
        // goes through the same check. In "/a//b" the second segment is empty and the path is
        // refused; "/a/b/" ends the loop after "b" and passes.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if ((segment.empty() && end != path.size()) || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Lower case is left out on purpose: IsCanonicalFileUri accepts a single spelling of an escape.
bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

// Tells whether a file URI is already in the form it would be saved in, so that it can be written
// without decoding and encoding it again. Unreserved characters must stand plain and other bytes
// as upper-case escapes: "%41" fails because it is a plain A, and "%2a" because of its lower-case
// digit.
bool IsCanonicalFileUri(std::string_view address)
{
    if (!address.starts_with("file:///"))
        return false;
    const std::string_view path = address.substr(7);
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsUnreserved(c))
            continue;
        // The length is tested before the two digits are read, so a "%4" at the end is refused
        // without reading past the path.
        if (c != '%' || i + 2 >= path.size() || !IsUpperHex(path[i + 1]) || !IsUpperHex(path[i + 2])
            || IsUnreserved(static_cast<unsigned char>(HexDigitValue(path[i + 1]) * 16 + HexDigitValue(path[i + 2]))))
            return false;
        // Skips the two digits; the loop's own step takes the percent sign.
        i += 2;
    }
    return IsNormalAbsolute(path);
}

namespace {

// Needs a colon after at least two characters, with nothing but letters, digits, "+", "-" and "."
// before it: "mailto:x" has a scheme, while "dir/a:b" has none because of the slash.
bool HasScheme(std::string_view address)
{
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false; // "C:" is a drive, not a scheme
    return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
            || c == '.';
    });
}

// Used by both writers; the ids in the sheet and in its relationships part agree only while they
// use the same stem.
constexpr std::string_view LinkIdStem = "rIdLink";

// Appends markup to the string last given to WriteTo, which must be called before anything is
// written, since there is no target until then. The prefix, colon included, goes before element
// names but not before attribute names.
class SheetText {
public:
    SheetText(std::string prefix) : prefix_(std::move(prefix)) {}

    // Leaves the tag unfinished so that attributes can follow; the caller ends it with ">" or
    // "/>".
    void Open(std::string_view name) { *out_ += '<', *out_ += prefix_, *out_ += name; }
    void Close(std::string_view name) { *out_ += "</", *out_ += prefix_, *out_ += name, *out_ += '>'; }
    void Attribute(std::string_view name, std::string_view value)
    {
        *out_ += ' ', *out_ += name, *out_ += "=\"";
        AppendEscaped(*out_, value, false);
        *out_ += '"';
    }
    // Small integers such as the uint8_t outline level convert to this overload and come out as
    // digits, not as a character.
    void Attribute(std::string_view name, uint64_t value)
    {
        *out_ += ' ', *out_ += name, *out_ += "=\"";
        AppendIndex(*out_, value);
        *out_ += '"';
    }
    // The letters of a column are worked out once and then reused for the rows that follow. The
    // reference holds only until a call with a higher column resizes the list, so use it at once.
    const std::string& Letters(uint32_t column)
    {
        if (column >= letters_.size())
            letters_.resize(column + 1);
        if (letters_[column].empty())
            letters_[column] = ColumnLetters(column);
        return letters_[column];
    }
    const std::string& Prefix() const { return prefix_; }

    // Where the text goes until told otherwise: the piece being written.
    void WriteTo(std::string& out) { out_ = &out; }
    std::string& Out() { return *out_; }

private:
    std::string* out_ = nullptr;
    std::string prefix_;
    std::vector<std::string> letters_;
};

// The start tag is written by hand because serialising the root would bring its children along.
// The namespace declarations are repeated here, since the children copied later rely on their
// prefixes.
void WriteRootStart(SheetText& text, xmlNode* root)
{
    text.Open("worksheet");
    for (xmlNs* ns = root->nsDef; ns; ns = ns->next) {
        const std::string name =
            ns->prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(ns->prefix)) : "xmlns";
        text.Attribute(name, reinterpret_cast<const char*>(ns->href));
    }
    for (xmlAttr* attr = root->properties; attr; attr = attr->next) {
        std::string name = reinterpret_cast<const char*>(attr->name);
        // libxml2 keeps an attribute's prefix in its namespace and not in its name, so it has to
        // be put back.
        if (attr->ns && attr->ns->prefix)
            name = std::string(reinterpret_cast<const char*>(attr->ns->prefix)) + ":" + name;
        text.Attribute(name, Content(reinterpret_cast<xmlNode*>(attr)));
    }
    text.Out() += '>';
}

// Joins neighbouring columns of the same format into one element: columns 2, 3 and 4 alike and an
// equal column 6 give the ranges 2 to 4 and 6 to 6, because the gap at 5 ends the first.
void WriteColumns(SheetText& text, const Worksheet& sheet)
{
    // The format does not allow an empty cols element, so without columns none is written.
    if (sheet.columns.empty())
        return;
    text.Open("cols");
    text.Out() += '>';
    for (auto it = sheet.columns.begin(); it != sheet.columns.end();) {
        const auto& [first, format] = *it;
        uint32_t last = first;
        auto next = std::next(it);
        // This must compare every field that is written below; a field added to ColumnFormat but
        // not here would be lost where columns are joined.
        while (next != sheet.columns.end() && next->first == last + 1 && next->second.width == format.width
               && next->second.hidden == format.hidden && next->second.outlineLevel == format.outlineLevel
               && next->second.style == format.style)
            last = next->first, ++next;
        text.Open("col");
        text.Attribute("min", first);
        text.Attribute("max", last);
        // A width of 0 means the default and is written as 8.43 characters without customWidth, so
        // it is not marked as set by the user.
        text.Attribute("width", FormatNumber(format.width > 0 ? format.width : 8.43));
        if (format.width > 0)
            text.Attribute("customWidth", "1");
        if (format.style)
            text.Attribute("style", format.style);
        if (format.hidden)
            text.Attribute("hidden", "1");
        if (format.outlineLevel)
            text.Attribute("outlineLevel", format.outlineLevel);
        text.Out() += "/>";
        it = next;
    }
    text.Close("cols");
}

// `row` is the row's number as text, so column 28 in row "7" gives the address AB7. A plain text
// cell must have been added to `strings` beforehand, which PrepareWorksheet does.
void WriteCell(SheetText& text, std::string_view row, const Cell& cell, const Worksheet& sheet,
               const SharedStringWriter& strings)
{
    text.Open("c");
    text.Out() += " r=\"", text.Out() += text.Letters(cell.column), text.Out() += row, text.Out() += '"';
    if (cell.style)
        text.Attribute("s", cell.style);
    const bool formula = cell.HasFormula();
    switch (cell.type) {
    // The text result of a formula stands in the cell itself; other text is an index into the
    // shared strings.
    case CellType::Text: text.Out() += formula ? " t=\"str\"" : " t=\"s\""; break;
    case CellType::Boolean: text.Out() += " t=\"b\""; break;
    case CellType::Error: text.Out() += " t=\"e\""; break;
    default: break;
    }
    // An empty cell is still written, since it may carry a style.
    if (cell.type == CellType::Empty && !formula) {
        text.Out() += "/>";
        return;
    }
    text.Out() += '>';
    // Stored as a complete f element, so it needs neither tags nor escaping.
    if (formula)
        text.Out() += cell.extra->formula;
    // A formula without a stored result gets no v at all.
    if (cell.type != CellType::Empty) {
        text.Open("v");
        text.Out() += '>';
        // The form of the value has to match the type written above. The last branch takes errors
        // and the text results of formulas, both written as escaped text.
        if (cell.type == CellType::Number)
            AppendNumber(text.Out(), cell.number);
        else if (cell.type == CellType::Boolean)
            text.Out() += cell.number != 0 ? '1' : '0';
        else if (cell.type == CellType::Text && !formula)
            AppendIndex(text.Out(), strings.IndexOf(cell));
        else
            AppendEscaped(text.Out(), sheet.Text(cell));
        text.Close("v");
    }
    text.Close("c");
}

// Must agree with the case in WriteCell that writes an index: a cell that is indexed there but not
// added by this test would be missing from the table.
bool UsesSharedString(const Cell& cell)
{
    return cell.type == CellType::Text && !cell.HasFormula();
}

void WriteRow(SheetText& text, uint32_t number, const Row& row, const Worksheet& sheet,
              const SharedStringWriter& strings)
{
    platform::box::Beat();
    // A row that holds no cells and no attributes says nothing and is left out. The attributes are
    // compared by their id in the pool, without looking at the text.
    if (row.cells.empty() && !row.outlineLevel && !row.hidden && row.otherAttributes == TextPool::EmptyText)
        return;
    text.Open("row");
    text.Attribute("r", number);
    if (row.outlineLevel)
        text.Attribute("outlineLevel", row.outlineLevel);
    if (row.hidden)
        text.Attribute("hidden", "1");
    // This text was escaped when it was read and begins with its own space; escaping it again
    // would turn "&amp;" into "&amp;amp;".
    text.Out() += sheet.Text(row.otherAttributes);
    text.Out() += '>';
    // Made once per row, since each cell's address ends with it.
    const std::string rowName = std::to_string(number);
    for (const Cell& cell : row.cells)
        WriteCell(text, rowName, cell, sheet, strings);
    text.Close("row");
}

void WriteHyperlink(SheetText& text, const Worksheet& sheet, const Hyperlink& link, const std::string& idAttribute,
                    RelationshipIdMaker& ids)
{
    platform::box::Beat();
    text.Open("hyperlink");
    text.Attribute("ref", CellName(link.cell));
    // An id is drawn only for a link with a target, the same condition as in
    // WorksheetRelationshipsWriter. If the two differed, the links after that point would name the
    // wrong relationships.
    if (link.target != TextPool::EmptyText)
        text.Attribute(idAttribute, ids.Next(LinkIdStem));
    if (link.location != TextPool::EmptyText)
        text.Attribute("location", sheet.Text(link.location));
    if (link.display != TextPool::EmptyText)
        text.Attribute("display", sheet.Text(link.display));
    text.Out() += "/>";
}

// Finds the prefix bound to the relationship namespace or declares one on the root. A default
// declaration without a prefix will not do, because an attribute without a prefix belongs to no
// namespace.
std::string RelationshipPrefix(xmlDoc* doc, xmlNode* root)
{
    xmlNs* ns = xmlSearchNsByHref(doc, root, reinterpret_cast<const xmlChar*>(RelationshipNamespace));
    for (const char* prefix : {"r", "qdxr"}) {
        if (ns && ns->prefix)
            break;
        // xmlNewNs returns null when the root already uses the prefix for something else; then the
        // second name is tried, and if that is taken too the sheet cannot be written.
        ns = xmlNewNs(root, reinterpret_cast<const xmlChar*>(RelationshipNamespace),
                      reinterpret_cast<const xmlChar*>(prefix));
    }
    if (!ns || !ns->prefix)
        throw ExcelError("The sheet's namespaces leave no room for its links.");
    return reinterpret_cast<const char*>(ns->prefix);
}

// The model's outline setting, row levels and pane go into the sheet's own elements.
void PatchOutline(Worksheet& sheet, xmlNode* root)
{
    // True is the format's default, so the elements are made only to say "0"; otherwise the
    // attribute is just removed where it exists.
    if (!sheet.summaryBelow) {
        xmlNode* outline = OrderedChild(OrderedChild(root, "sheetPr", WorksheetOrder), "outlinePr",
                                        std::array<const char*, 3>{"tabColor", "outlinePr", "pageSetUpPr"});
        SetAttribute(outline, "summaryBelow", "0");
    } else if (xmlNode* outline = FirstChild(FirstChild(root, "sheetPr"), "outlinePr")) {
        xmlUnsetProp(outline, reinterpret_cast<const xmlChar*>("summaryBelow"));
    }
    // The sheet states the deepest level among its rows: levels 1, 3 and 2 give 3.
    uint8_t level = 0;
    for (const auto& [number, row] : sheet.rows)
        level = std::max(level, row.outlineLevel);
    xmlNode* format = OrderedChild(root, "sheetFormatPr", WorksheetOrder);
    // The format requires this attribute, and a sheetFormatPr that has just been made lacks it.
    if (!HasAttribute(format, "defaultRowHeight"))
        SetAttribute(format, "defaultRowHeight", "15");
    // Without grouped rows, a level left from an earlier read or save has to go.
    if (level)
        SetAttribute(format, "outlineLevelRow", std::to_string(level));
    else
        xmlUnsetProp(format, reinterpret_cast<const xmlChar*>("outlineLevelRow"));
}

// Adds the pane and selection to the first view for as long as it is written.
std::vector<xmlNode*> AddViewState(const Worksheet& sheet, xmlNode* views)
{
    // The nodes returned are still linked into the document: the caller must unlink and free them
    // after serialising, or the next save would write them twice. A view made here is not among
    // them and stays.
    xmlNode* view = FirstChild(views, "sheetView");
    if (!view) {
        view = AppendChild(views, "sheetView");
        SetAttribute(view, "workbookViewId", "0");
    }
    std::vector<xmlNode*> added;
    const auto prepend = [&](const char* name) {
        xmlNode* node = xmlNewDocNode(view->doc, view->ns, reinterpret_cast<const xmlChar*>(name), nullptr);
        added.push_back(view->children ? xmlAddPrevSibling(view->children, node) : xmlAddChild(view, node));
        return added.back();
    };
    std::string activePane;
    // New nodes go in front of the view's children, so the selection is added first and the pane
    // then lands before it, the order the format wants.
    xmlNode* selection = prepend("selection");
    // A pane at A1 would freeze nothing, so it is treated as none.
    if (sheet.frozenAt && (sheet.frozenAt->row > 1 || sheet.frozenAt->column > 1)) {
        const CellRef at = *sheet.frozenAt;
        // Frozen at C4, rows and columns are both split, giving "bottomRight" with xSplit 2 and
        // ySplit 3; A2 gives "bottomLeft" and B1 gives "topRight".
        activePane = at.row > 1 && at.column > 1 ? "bottomRight" : at.row > 1 ? "bottomLeft" : "topRight";
        xmlNode* pane = prepend("pane");
        if (at.column > 1)
            SetAttribute(pane, "xSplit", std::to_string(at.column - 1));
        if (at.row > 1)
            SetAttribute(pane, "ySplit", std::to_string(at.row - 1));
        SetAttribute(pane, "topLeftCell", CellName(at));
        SetAttribute(pane, "activePane", activePane);
        SetAttribute(pane, "state", "frozen");
        // A selection that names no pane belongs to the top left one, so it has to name the active
        // pane here.
        SetAttribute(selection, "pane", activePane);
    }
    SetAttribute(selection, "activeCell", CellName(sheet.activeCell));
    SetAttribute(selection, "sqref", CellName(sheet.activeCell));
    return added;
}

} // namespace

// Must run before the sheet's writer is made, as it changes the document the writer walks and
// fixes the prefix of the link ids. The result points to `strings` without owning it.
PreparedSheet PrepareWorksheet(Worksheet& sheet, SharedStringWriter& strings, const std::string& folder,
                               bool linksAbsolute)
{
    xmlDoc* doc = sheet.document.get();
    xmlNode* root = xmlDocGetRootElement(doc);
    // The writer puts out model data where it meets these elements; if the document had no
    // "hyperlinks" element, for example, the sheet's links would not be written.
    for (const char* name : {"dimension", "sheetViews", "cols", "sheetData", "hyperlinks"})
        OrderedChild(root, name, WorksheetOrder);
    PatchOutline(sheet, root);
    PreparedSheet prepared;
    // May add a declaration to the root, so it has to come before the root's start tag is written.
    prepared.relationshipPrefix = RelationshipPrefix(doc, root);
    prepared.strings = &strings;
    // The strings are registered here because a cell is written as an index, which the table must
    // be able to give by then.
    for (const auto& [number, row] : sheet.rows) {
        platform::box::Beat();
        for (const Cell& cell : row.cells)
            if (UsesSharedString(cell))
                strings.Add(cell);
    }
    prepared.folder = folder;
    prepared.linksAbsolute = linksAbsolute;
    // A link that only has a location inside the workbook needs no relationship; one with a target
    // does.
    prepared.hasRelationships = !sheet.relationships.empty()
        || std::any_of(sheet.hyperlinks.begin(), sheet.hyperlinks.end(),
                       [](const Hyperlink& link) { return link.target != TextPool::EmptyText; });
    return prepared;
}

namespace {

// The sheet's children in their order; its data and links a row or a link at a time.
class SheetPartWriter {
public:
    SheetPartWriter(Worksheet& sheet, const PreparedSheet& prepared)
        : sheet_(sheet), root_(xmlDocGetRootElement(sheet.document.get())),
          text_(root_->ns && root_->ns->prefix ? std::string(reinterpret_cast<const char*>(root_->ns->prefix)) + ":"
                                               : ""),
          strings_(*prepared.strings), ids_(sheet.relationships), idAttribute_(prepared.relationshipPrefix + ":id")
    {}

    // Appends steps until `out` holds at least `piece` bytes or the sheet ends. A step is a whole
    // row, link or child element, so a piece can run over. The call that finishes the sheet still
    // returns true, and the one after it returns false.
    bool WriteSome(std::string& out, size_t piece)
    {
        if (stage_ == Stage::Done)
            return false;
        // The caller may pass another string on each call, so the target is set again.
        text_.WriteTo(out);
        while (out.size() < piece && stage_ != Stage::Done)
            Step();
        return true;
    }

private:
    // Start leads to Children, which visits the root's children in turn. Rows and Links interrupt
    // it for sheetData and hyperlinks and return through NextChild; Done follows the last child.
    enum class Stage { Start, Children, Rows, Links, Done };

    void Step()
    {
        switch (stage_) {
        case Stage::Start:
            text_.Out() += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
            WriteRootStart(text_, root_);
            child_ = root_->children;
            stage_ = Stage::Children;
            break;
        case Stage::Children: WriteChild(); break;
        case Stage::Rows:
            if (row_ == sheet_.rows.end()) {
                text_.Close("sheetData");
                NextChild();
            } else {
                WriteRow(text_, row_->first, row_->second, sheet_, strings_);
                ++row_;
            }
            break;
        case Stage::Links:
            if (link_ == sheet_.hyperlinks.size()) {
                text_.Close("hyperlinks");
                NextChild();
            } else {
                WriteHyperlink(text_, sheet_, sheet_.hyperlinks[link_++], idAttribute_, ids_);
            }
            break;
        case Stage::Done: break;
        }
    }

    // Called when the rows or links are finished: child_ has stayed on their element in the
    // meantime.
    void NextChild()
    {
        child_ = child_->next;
        stage_ = Stage::Children;
    }

    void WriteChild()
    {
        if (!child_) {
            text_.Close("worksheet");
            stage_ = Stage::Done;
            return;
        }
        xmlDoc* doc = sheet_.document.get();
        // Comments and text between the elements get an empty name and so reach the last branch,
        // which copies them.
        const std::string_view name = child_->type == XML_ELEMENT_NODE ? LocalName(child_) : "";
        if (name == "sheetData") {
            text_.Open("sheetData");
            text_.Out() += '>';
            row_ = sheet_.rows.begin();
            stage_ = Stage::Rows;
            return;
        }
        // Without links, neither this branch nor the last one writes anything, so no empty
        // hyperlinks element is left.
        if (name == "hyperlinks" && !sheet_.hyperlinks.empty()) {
            text_.Open("hyperlinks");
            text_.Out() += '>';
            link_ = 0;
            stage_ = Stage::Links;
            return;
        }
        if (name == "dimension") {
            text_.Open("dimension");
            // Worked out anew from the cells: with the last cell in row 9 and column 4 it reads
            // A1:D9.
            text_.Attribute("ref", AreaName({{1, 1}, sheet_.UsedEnd()}));
            text_.Out() += "/>";
        } else if (name == "cols") {
            WriteColumns(text_, sheet_);
        } else if (name == "sheetViews") {
            const std::vector<xmlNode*> added = AddViewState(sheet_, child_);
            text_.Out() += SerializeNode(doc, child_);
            // Only now can the nodes go, as the serialising above needs them in the document.
            for (xmlNode* node : added) {
                xmlUnlinkNode(node);
                xmlFreeNode(node);
            }
        } else if (name != "hyperlinks") {
            text_.Out() += SerializeNode(doc, child_);
        }
        child_ = child_->next;
    }

    Worksheet& sheet_;
    xmlNode* root_;
    SheetText text_;
    const SharedStringWriter& strings_;
    RelationshipIdMaker ids_;
    std::string idAttribute_;
    Stage stage_ = Stage::Start;
    xmlNode* child_ = nullptr;
    // Set on entering the Rows stage and meaningless outside it.
    std::map<uint32_t, Row>::const_iterator row_;
    size_t link_ = 0;
};

} // namespace

PieceWriter WorksheetWriter(Worksheet& sheet, const PreparedSheet& prepared)
{
    // Held by a shared pointer, so copies of the returned function continue from the same
    // position. The writer refers to the sheet, which must outlive it.
    auto writer = std::make_shared<SheetPartWriter>(sheet, prepared);
    return [writer](std::string& out, size_t piece) { return writer->WriteSome(out, piece); };
}

PieceWriter WorksheetRelationshipsWriter(const Worksheet& sheet, const PreparedSheet& prepared)
{
    // The sheet's own relationships, then one for each link to a target, then the end.
    return [&sheet, &prepared, ids = std::make_shared<RelationshipIdMaker>(sheet.relationships), started = false,
            next = size_t{0}, link = size_t{0}](std::string& out, size_t piece) mutable {
        // The last step moves `next` one past the number of relationships; this is the mark that
        // the end tag has been written.
        if (next > sheet.relationships.size())
            return false;
        if (!started)
            AppendRelationshipsStart(out), started = true;
        // Both loops stop when the piece is full and resume from `next` and `link` on the
        // following call.
        for (; next < sheet.relationships.size() && out.size() < piece; ++next) {
            const Relationship& r = sheet.relationships[next];
            AppendRelationship(out, r.id, r.type, r.target, r.external);
        }
        // Links wait until the sheet's own relationships are all written; a full piece may have
        // stopped the loop above early.
        for (; next == sheet.relationships.size() && link < sheet.hyperlinks.size() && out.size() < piece; ++link) {
            platform::box::Beat();
            const Hyperlink& h = sheet.hyperlinks[link];
            if (h.target != TextPool::EmptyText)
                AppendRelationship(out, ids->Next(LinkIdStem), relationship::Hyperlink,
                                   LinkAddressForSave(sheet.Text(h.target), prepared.folder, prepared.linksAbsolute),
                                   true);
        }
        // With two relationships, `next` is 2 here and becomes 3, so the following call returns
        // false.
        if (next == sheet.relationships.size() && link == sheet.hyperlinks.size()) {
            AppendRelationshipsEnd(out);
            ++next; // past the end: the part is whole
        }
        return true;
    };
}

// Turns a stored target into the address to save. Addresses with another scheme stay as they are,
// a path inside `folder` becomes relative to it, and other absolute paths become file URIs. With
// `absolute` set, or with no folder, absolute paths are not made relative.
std::string LinkAddressForSave(std::string_view target, const std::string& folder, bool absolute)
{
    // A file URI is its path: it may still be made relative to the workbook's folder.
    if ((absolute || folder.empty()) && IsCanonicalFileUri(target))
        return std::string(target);
    // Reduced to its decoded path and sent through the cases again. The folder is left empty in
    // the inner call so that the path is not joined to it.
    if (target.starts_with("file://"))
        return LinkAddressForSave(LinkTargetFromAddress(std::string(target), ""), folder, absolute);
    // What is left without a leading slash is either a URI or a relative path; only the path needs
    // encoding.
    if (target.empty() || target.front() != '/')
        return HasScheme(target) ? std::string(target) : PercentEncoded(target);
    // A shortcut past std::filesystem for paths that normalising would not change.
    if ((absolute || folder.empty()) && IsNormalAbsolute(target))
        return "file://" + PercentEncoded(target);
    const std::filesystem::path path = std::filesystem::path(target).lexically_normal();
    if (!absolute && !folder.empty()) {
        const std::filesystem::path relative = path.lexically_relative(folder);
        // For the folder /data/books, /data/books/img/a.png becomes img/a.png, while /data/x.png
        // would be ../../data-style climbing out of the folder and so stays absolute. An empty
        // result means no relative path exists.
        if (!relative.empty() && *relative.begin() != "..")
            return PercentEncoded(relative.string());
    }
    return "file://" + PercentEncoded(path.string());
}

// The way back from a saved address to a target: file URIs and paths are decoded, and a relative
// path is joined to `folder`. Without a folder it stays relative.
std::string LinkTargetFromAddress(const std::string& address, const std::string& folder)
{
    if (address.starts_with("file://")) {
        std::string_view rest = std::string_view(address).substr(7);
        if (rest.starts_with("localhost/"))
            rest.remove_prefix(9);
        return PercentDecoded(rest);
    }
    if (HasScheme(address))
        return address;
    const std::string path = PercentDecoded(address);
    if (folder.empty() || (!path.empty() && path.front() == '/'))
        return path;
    return (std::filesystem::path(folder) / path).lexically_normal().string();
}

} // namespace platform::excel
