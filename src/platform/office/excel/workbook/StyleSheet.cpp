/*
 * Keeps a styles part as an XML tree, with vectors that list its fonts, fills, borders and cell
 * formats in document order, because the position in a list is the id by which other nodes refer
 * to an item. The constructor fills in missing defaults and indexes the existing items by their
 * serialized text. Deriving a format copies its node, points the copy at changed fonts, fills or
 * borders, and adds each result only if no equal item is known. Lists only grow at the end, so ids
 * handed out earlier stay valid.
 */
#include "platform/office/excel/workbook/StyleSheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NumberText.h"

namespace platform::excel {

using office::package::XmlDocPtr;
using office::package::SerializeNode;
using office::package::IsElement;
using office::package::FirstChild;
using office::package::NextSibling;
using office::package::Attribute;
using office::package::SetAttribute;
using office::package::AppendChild;
using office::package::OrderedChild;

namespace {

// The schema fixes the order of the sections. Section passes this list along, so a new section has
// to be entered here at its proper place.
constexpr std::array<const char*, 11> SectionOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                                      "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                                      "tableStyles",  "colors",  "extLst"};

// The child elements of a border, in the order the schema wants them.
constexpr std::array<const char*, 5> EdgeOrder = {"left", "right", "top", "bottom", "diagonal"};

struct BuiltInFormat {
    uint32_t id;
    const char* code;
};
constexpr BuiltInFormat BuiltInFormats[] = {{0, "General"},        {1, "0"},         {2, "0.00"},
                                            {3, "#,##0"},          {4, "#,##0.00"},  {9, "0%"},
                                            {10, "0.00%"},         {11, "0.00E+00"}, {12, "# ?/?"},
                                            {13, "# ?\?/??"},      {14, "mm-dd-yy"}, {15, "d-mmm-yy"},
                                            {16, "d-mmm"},         {17, "mmm-yy"},   {18, "h:mm AM/PM"},
                                            {19, "h:mm:ss AM/PM"}, {20, "h:mm"},     {21, "h:mm:ss"},
                                            {22, "m/d/yy h:mm"},   {45, "mm:ss"},    {46, "[h]:mm:ss"},
                                            {47, "mmss.0"},        {49, "@"}};

std::vector<xmlNode*> Children(xmlNode* section, const char* name)
{
    std::vector<xmlNode*> items;
    for (xmlNode* child = FirstChild(section, name); child; child = NextSibling(child, name))
        items.push_back(child);
    return items;
}

void SetCount(xmlNode* section, size_t count)
{
    SetAttribute(section, "count", std::to_string(count));
}

// Takes out the children of that name, returning whether there were any.
bool RemoveChildren(xmlNode* parent, const char* name)
{
    bool removed = false;
    for (xmlNode* child = FirstChild(parent, name); child;) {
        // The next sibling has to be fetched before the node is freed.
        xmlNode* next = NextSibling(child, name);
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
        removed = true;
    }
    return removed;
}

// Looks for a date or time letter that is not literal text. "d-mmm" is a date at its first letter,
// "0.00" has none, and in a code such as "0 "days"" the letters are quoted and do not count.
bool IsDateCode(const std::string& code)
{
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these takes the following character as a literal, a width or a filler, so
            // the d in "_d" is no day.
            ++i;
        } else if (c == '[') {
            const size_t end = code.find(']', i);
            const std::string inside = code.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (!inside.empty() && std::strchr("hHmMsS", inside[0]))
                return true; // elapsed time
            if (end == std::string::npos)
                return false;
            i = end;
        } else if (std::strchr("dDmMyYhHsS", c)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Equal changes give equal text, which Derive uses as a cache key. Unset parts add nothing, so
// bold switched off ("b0") differs from bold left alone. A new field must be added here too, or
// changes that differ only in it would share a result.
std::string StyleChange::Key() const
{
    std::string key;
    const auto add = [&](char tag, const auto& value) {
        if (!value)
            return;
        key += tag;
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
            key += *value;
        else
            key += std::to_string(*value);
        key += '\x1F';
    };
    add('b', bold);
    add('i', italic);
    add('u', underline);
    add('z', fontSize);
    add('f', fillIndexed);
    add('n', numberFormat);
    add('q', quotePrefix);
    // The edges are a plain number and are therefore always written. They need no separator, since
    // only a tag letter or the end can follow.
    key += 'e' + std::to_string(borderEdges);
    add('s', borderStyle);
    add('c', borderColorIndexed);
    return key;
}

StyleSheet::StyleSheet(XmlDocPtr document) : document_(std::move(document))
{
    root_ = xmlDocGetRootElement(document_.get());
    if (!IsElement(root_, "styleSheet"))
        throw ExcelError("The styles part of the workbook is not a style sheet.");
    fonts_ = Children(Section("fonts"), "font");
    // Entry 0 of each list must exist, because IdOf falls back to it for a missing or bad id.
    if (fonts_.empty()) {
        xmlNode* font = AppendChild(Section("fonts"), "font");
        SetAttribute(AppendChild(font, "sz"), "val", "11");
        SetAttribute(AppendChild(font, "name"), "val", "Calibri");
        fonts_.push_back(font);
    }
    fills_ = Children(Section("fills"), "fill");
    // The first two fills are reserved for none and gray125, so a derived fill must not land
    // there. If the part has one fill, only gray125 is added.
    while (fills_.size() < 2) {
        xmlNode* fill = AppendChild(Section("fills"), "fill");
        SetAttribute(AppendChild(fill, "patternFill"), "patternType", fills_.empty() ? "none" : "gray125");
        fills_.push_back(fill);
    }
    borders_ = Children(Section("borders"), "border");
    if (borders_.empty()) {
        xmlNode* border = AppendChild(Section("borders"), "border");
        for (const char* edge : EdgeOrder)
            AppendChild(border, edge);
        borders_.push_back(border);
    }
    if (Children(Section("cellStyleXfs"), "xf").empty())
        SetAttribute(AppendChild(Section("cellStyleXfs"), "xf"), "numFmtId", "0");
    formats_ = Children(Section("cellXfs"), "xf");
    if (formats_.empty()) {
        xmlNode* xf = AppendChild(Section("cellXfs"), "xf");
        SetAttribute(xf, "numFmtId", "0");
        formats_.push_back(xf);
    }
    // Counts are set after the defaults went in, so that they include them.
    for (const auto& [section, item] : {std::pair{"fonts", "font"},
                                        {"fills", "fill"},
                                        {"borders", "border"},
                                        {"cellStyleXfs", "xf"},
                                        {"cellXfs", "xf"}})
        SetCount(Section(section), Children(Section(section), item).size());
    // Custom formats are keyed by the id they state, not by position. If an id occurs twice, the
    // code read last is kept.
    for (xmlNode* format = FirstChild(FirstChild(root_, "numFmts"), "numFmt"); format;
         format = NextSibling(format, "numFmt"))
        customFormats_[ParseUnsigned(Attribute(format, "numFmtId"))] = Attribute(format, "formatCode");
    const auto remember = [&](const std::vector<xmlNode*>& items, std::unordered_map<std::string, uint32_t>& known) {
        // emplace keeps the first of equal items: with the same font at 1 and 4, later lookups
        // give 1, while formats that refer to 4 still work.
        for (size_t i = 0; i < items.size(); ++i)
            known.emplace(SerializeNode(document_.get(), items[i]), static_cast<uint32_t>(i));
    };
    remember(fonts_, knownFonts_);
    remember(fills_, knownFills_);
    remember(borders_, knownBorders_);
    remember(formats_, knownFormats_);
}

xmlNode* StyleSheet::Section(const char* name)
{
    return OrderedChild(root_, name, SectionOrder);
}

uint32_t StyleSheet::IdOf(xmlNode* format, const char* attribute, const std::vector<xmlNode*>& items) const
{
    // A missing attribute parses as 0, and an id past the end is treated as 0 as well, so the
    // result can index items directly.
    const uint32_t id = ParseUnsigned(Attribute(format, attribute));
    return id < items.size() ? id : 0;
}

// Takes over item, which must not be linked into the tree yet: it is freed if an equal one is
// known and linked in otherwise. Callers may use only the returned id afterwards.
uint32_t StyleSheet::AddUnique(xmlNode* section, std::vector<xmlNode*>& items,
                               std::unordered_map<std::string, uint32_t>& known, xmlNode* item)
{
    std::string text = SerializeNode(document_.get(), item);
    if (const auto found = known.find(text); found != known.end()) {
        xmlFreeNode(item);
        return found->second;
    }
    xmlAddChild(section, item);
    items.push_back(item);
    SetCount(section, items.size());
    // The id is the position just filled. Removing or reordering items would shift the ids that
    // formats and cells hold.
    const auto id = static_cast<uint32_t>(items.size() - 1);
    known.emplace(std::move(text), id);
    return id;
}

uint32_t StyleSheet::NumberFormatId(const std::string& code)
{
    // A built-in code such as "0.00" yields its fixed id, 2, and writes nothing to the part.
    for (const auto& builtIn : BuiltInFormats)
        if (code == builtIn.code)
            return builtIn.id;
    // Custom ids start at 164, above the built-in range. The loop looks for the code and the next
    // free id in one pass: with 164 and 170 taken, next becomes 171.
    uint32_t next = 164;
    for (const auto& [id, existing] : customFormats_) {
        if (existing == code)
            return id;
        next = std::max(next, id + 1);
    }
    xmlNode* section = Section("numFmts");
    xmlNode* format = AppendChild(section, "numFmt");
    SetAttribute(format, "numFmtId", std::to_string(next));
    SetAttribute(format, "formatCode", code);
    customFormats_[next] = code;
    SetCount(section, customFormats_.size());
    return next;
}

uint32_t StyleSheet::DeriveFont(uint32_t font, const StyleChange& change)
{
    // Works on a deep copy, as other cell formats may still refer to the original font.
    xmlNode* copy = xmlDocCopyNode(fonts_[font], document_.get(), 1);
    const auto setFlag = [&](const char* name, std::optional<bool> on) {
        if (!on)
            return;
        // An element without a value means on, and no element means off. The old one goes in
        // either case, since it may carry a val of its own.
        RemoveChildren(copy, name);
        if (!*on)
            return;
        xmlNode* flag = xmlNewDocNode(document_.get(), copy->ns, reinterpret_cast<const xmlChar*>(name), nullptr);
        if (copy->children)
            xmlAddPrevSibling(copy->children, flag);
        else
            xmlAddChild(copy, flag);
    };
    // Each flag is put in front of the other children, so italic goes first for bold to end up
    // ahead of it, as the schema orders them.
    setFlag("i", change.italic);
    setFlag("b", change.bold);
    if (change.underline) {
        RemoveChildren(copy, "u");
        if (!change.underline->empty()) {
            xmlNode* u = AppendChild(copy, "u");
            // An underline element without val already means single.
            if (*change.underline != "single")
                SetAttribute(u, "val", *change.underline);
        }
    }
    if (change.fontSize) {
        RemoveChildren(copy, "sz");
        SetAttribute(AppendChild(copy, "sz"), "val", FormatNumber(*change.fontSize));
    }
    return AddUnique(Section("fonts"), fonts_, knownFonts_, copy);
}

uint32_t StyleSheet::DeriveFill(const StyleChange& change)
{
    // Fill 0 is the reserved empty one. The caller must have checked that fillIndexed is set.
    if (*change.fillIndexed < 0)
        return 0;
    // Built from nothing rather than copied, so no pattern or colour of the former fill carries
    // over. In a solid pattern it is fgColor that shows.
    xmlNode* fill = xmlNewDocNode(document_.get(), root_->ns, reinterpret_cast<const xmlChar*>("fill"), nullptr);
    xmlNode* pattern = AppendChild(fill, "patternFill");
    SetAttribute(pattern, "patternType", "solid");
    SetAttribute(AppendChild(pattern, "fgColor"), "indexed", std::to_string(*change.fillIndexed));
    SetAttribute(AppendChild(pattern, "bgColor"), "indexed", "64");
    return AddUnique(Section("fills"), fills_, knownFills_, fill);
}

uint32_t StyleSheet::DeriveBorder(uint32_t border, const StyleChange& change)
{
    xmlNode* copy = xmlDocCopyNode(borders_[border], document_.get(), 1);
    constexpr std::array<std::pair<BorderEdge, const char*>, 4> Edges = {
        {{EdgeLeft, "left"}, {EdgeRight, "right"}, {EdgeTop, "top"}, {EdgeBottom, "bottom"}}};
    for (const auto& [bit, name] : Edges) {
        // Edges whose bit is not set keep their line and colour: borderEdges 5 touches left (1)
        // and top (4) only.
        if (!(change.borderEdges & bit))
            continue;
        xmlNode* edge = OrderedChild(copy, name, EdgeOrder);
        if (change.borderStyle) {
            // Without a style attribute the edge has no line; its element stays in place.
            if (change.borderStyle->empty())
                xmlUnsetProp(edge, reinterpret_cast<const xmlChar*>("style"));
            else
                SetAttribute(edge, "style", *change.borderStyle);
        }
        if (change.borderColorIndexed) {
            // The old colour may be given in another way, such as rgb or theme, so it is replaced
            // whole instead of gaining one more attribute.
            RemoveChildren(edge, "color");
            xmlNode* color = AppendChild(edge, "color");
            if (*change.borderColorIndexed < 0)
                SetAttribute(color, "auto", "1");
            else
                SetAttribute(color, "indexed", std::to_string(*change.borderColorIndexed));
        }
    }
    return AddUnique(Section("borders"), borders_, knownBorders_, copy);
}

uint32_t StyleSheet::Derive(uint32_t format, const StyleChange& change)
{
    // Done before the key is built, so all ids out of range share the cached results of format 0.
    if (format >= formats_.size())
        format = 0;
    // Making format 3 bold gives "3|" followed by the change's key. A hit skips the copying and
    // serializing below, which matters when many cells get the same change.
    std::string key = std::to_string(format) + '|' + change.Key();
    if (const auto found = derived_.find(key); found != derived_.end())
        return found->second;
    xmlNode* copy = xmlDocCopyNode(formats_[format], document_.get(), 1);
    if (change.bold || change.italic || change.underline || change.fontSize) {
        // The new font starts from the one this format uses, so its name and other properties
        // carry over. applyFont marks the format's own font as the one in force.
        SetAttribute(copy, "fontId", std::to_string(DeriveFont(IdOf(copy, "fontId", fonts_), change)));
        SetAttribute(copy, "applyFont", "1");
    }
    if (change.fillIndexed) {
        SetAttribute(copy, "fillId", std::to_string(DeriveFill(change)));
        SetAttribute(copy, "applyFill", "1");
    }
    // Edges alone, or a style or colour without edges, change nothing.
    if (change.borderEdges && (change.borderStyle || change.borderColorIndexed)) {
        SetAttribute(copy, "borderId", std::to_string(DeriveBorder(IdOf(copy, "borderId", borders_), change)));
        SetAttribute(copy, "applyBorder", "1");
    }
    if (change.numberFormat) {
        SetAttribute(copy, "numFmtId", std::to_string(NumberFormatId(*change.numberFormat)));
        SetAttribute(copy, "applyNumberFormat", "1");
    }
    if (change.quotePrefix) {
        if (*change.quotePrefix)
            SetAttribute(copy, "quotePrefix", "1");
        else
            xmlUnsetProp(copy, reinterpret_cast<const xmlChar*>("quotePrefix"));
    }
    // Different changes can lead to the same format; AddUnique then returns one id for them, and
    // derived_ remembers it under each key.
    const uint32_t id = AddUnique(Section("cellXfs"), formats_, knownFormats_, copy);
    derived_.emplace(std::move(key), id);
    return id;
}

std::string StyleSheet::NumberFormatOf(uint32_t format) const
{
    if (format >= formats_.size())
        return "General";
    const uint32_t id = ParseUnsigned(Attribute(formats_[format], "numFmtId"));
    // The file's own definition is asked first, so it wins over the table for a built-in id. An id
    // found in neither place reads as General.
    if (const auto custom = customFormats_.find(id); custom != customFormats_.end())
        return custom->second;
    for (const auto& builtIn : BuiltInFormats)
        if (builtIn.id == id)
            return builtIn.code;
    return "General";
}

bool StyleSheet::IsDateFormat(uint32_t format)
{
    if (format >= formats_.size())
        return false;
    // Gives formats added since the last call the value -1. Earlier answers stay valid because a
    // format does not change once it is in the list.
    dateFormat_.resize(formats_.size(), -1);
    if (dateFormat_[format] < 0) {
        const uint32_t id = ParseUnsigned(Attribute(formats_[format], "numFmtId"));
        // The ranges also cover date ids that depend on the locale, 27 to 36 and 50 to 58, which
        // BuiltInFormats does not list. An id in these ranges counts as a date whatever code the
        // file gives it.
        const bool builtInDate =
            (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
        const auto custom = customFormats_.find(id);
        dateFormat_[format] = builtInDate || (custom != customFormats_.end() && IsDateCode(custom->second));
    }
    return dateFormat_[format] == 1;
}

double StyleSheet::FontSizeOf(uint32_t format) const
{
    if (format >= formats_.size())
        return 11;
    // The constructor leaves at least one font, so the index is valid even when IdOf falls back to
    // 0.
    xmlNode* font = fonts_[IdOf(formats_[format], "fontId", fonts_)];
    const double size = ParseNumber(Attribute(FirstChild(font, "sz"), "val"));
    // A missing or unreadable size parses as 0 and gives 11, the size of the default font added by
    // the constructor.
    return size > 0 ? size : 11;
}

} // namespace platform::excel
