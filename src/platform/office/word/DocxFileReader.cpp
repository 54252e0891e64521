/*
 * Turns the main part of a .docx package into a BodyContent. The package reader hands over
 * inflated pieces, ParseBody feeds them to a streaming XML parser, and BodyReader.Element turns
 * the body's children one after another into items. Formats, open bookmarks and the state of a
 * running field live in the BodyReader, because runs and fields depend on what came before them.
 * Finish must come last: it drops the final paragraph mark and fits the bookmarks to what is left.
 * Package and XML errors leave here as WordError.
 */
#include "platform/office/word/DocxFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/box/Heartbeat.h"
#include "platform/office/package/XmlDom.h"
#include "platform/office/package/XmlStream.h"
#include "platform/office/package/ZipPackage.h"
#include "platform/office/word/TextItems.h"
#include "platform/office/word/WordError.h"

namespace platform::office::word {

namespace {

constexpr std::string_view WordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* MainPart = "word/document.xml";

// Gives the refusals one wording. Being noreturn, it lets callers go on without a dummy return
// value.
[[noreturn]] void NotReadable(const std::string& why)
{
    throw WordError("The file is not a readable Word document (" + why + ").");
}

// Matches by namespace address, not by prefix, so a document that binds another prefix than w to
// the same vocabulary reads the same. An element without a namespace never matches.
bool IsWord(const xmlNode* node, std::string_view name)
{
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href
        && WordNamespace == reinterpret_cast<const char*>(node->ns->href)
        && name == reinterpret_cast<const char*>(node->name);
}

// Returns nullopt when the attribute is absent and an empty string when it is there without a
// value; OnOff and the bookmark code depend on the difference.
std::optional<std::string> WordAttribute(const xmlNode* node, const char* name)
{
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        if (std::strcmp(reinterpret_cast<const char*>(attr->name), name) != 0)
            continue;
        // An attribute without a namespace is accepted as well; one of the same name from another
        // vocabulary is passed over.
        if (attr->ns && WordNamespace != reinterpret_cast<const char*>(attr->ns->href))
            continue;
        std::string value;
        // libxml2 keeps an attribute's value as a list of child nodes, so the pieces are joined.
        for (const xmlNode* text = attr->children; text; text = text->next)
            if (text->content)
                value += reinterpret_cast<const char*>(text->content);
        return value;
    }
    return std::nullopt;
}

// Joins the direct text and CDATA children; text inside nested elements is left out.
std::string TextOf(const xmlNode* node)
{
    std::string text;
    for (const xmlNode* child = node->children; child; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            text += reinterpret_cast<const char*>(child->content);
    return text;
}

// A switch element with no val means on, as in a bare w:b. The value none is there for
// underlining: w:u with single gives true, with none false.
bool OnOff(const xmlNode* node)
{
    const auto value = WordAttribute(node, "val");
    return !value || !(*value == "0" || *value == "false" || *value == "off" || *value == "none");
}

// The whole text has to be a number: "24" gives 24, while "24pt", " 24", an empty string and a
// value too large for int give nullopt.
std::optional<int> Number(const std::optional<std::string>& text)
{
    int value = 0;
    if (!text)
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

// Starts from the default RunFormat and changes just what the element names. Styles are not looked
// up, so formatting that comes from a style does not show in the result. When a property is
// repeated, the later usable value wins.
RunFormat ReadRunProperties(const xmlNode* properties)
{
    RunFormat format;
    for (const xmlNode* p = properties->children; p; p = p->next) {
        if (IsWord(p, "rFonts")) {
            if (auto name = WordAttribute(p, "ascii"); name && !name->empty())
                format.name = *name;
        } else if (IsWord(p, "b")) {
            format.bold = OnOff(p);
        } else if (IsWord(p, "i")) {
            format.italic = OnOff(p);
        } else if (IsWord(p, "u")) {
            format.underline = OnOff(p);
        } else if (IsWord(p, "color")) {
            if (auto value = WordAttribute(p, "val"))
                if (auto color = ColorFromHex(*value))
                    format.color = *color;
        } else if (IsWord(p, "sz")) {
            // The size counts half-points: 24 is 12 points, and the bound 3276 is 1638 points.
            // Zero, negative, larger or unreadable sizes leave the format as it was.
            if (auto size = Number(WordAttribute(p, "val")); size && *size > 0 && *size <= 3276)
                format.halfPoints = *size;
        }
    }
    return format;
}

// The main part's bytes, a piece at a time, into a streamed parse that hands each child of the
// body to `take` and frees it then: a document of any size is read in the memory of its largest
// paragraph. A DTD is refused as soon as it starts: it is where entity tricks live.
void ParseBody(const package::PackageReader& package, const std::function<void(const xmlNode*)>& take)
{
    bool bodyFound = false;
    const package::StreamedChildren handler{[&bodyFound](const xmlNode* element, int depth) {
                                                // Depth 1 is the root element; a different root ends
                                                // the read at once instead of after the whole part.
                                                if (depth == 1 && !IsWord(element, "document"))
                                                    NotReadable("no document element");
                                                bodyFound = depth == 2 && IsWord(element, "body");
                                                return bodyFound;
                                            },
                                            [&take](xmlNode* child) { take(child); },
                                            {}};
    package::XmlStreamParser parser(MainPart, handler);
    bool found = false;
    // Tells the two sources of PackageError apart: the parser's errors set it, the unpacking's do
    // not, and the message in the catch below is chosen by it.
    bool malformed = false;
    const auto feed = [&](std::string_view piece) {
        try {
            parser.Feed(piece);
        } catch (const package::PackageError&) {
            malformed = true;
            // Thrown on so that the unpacking stops too; the outer catch turns it into a
            // WordError.
            throw;
        }
    };
    try {
        found = package.PartPieces(MainPart, MaxPartBytes, feed);
        if (found) {
            // Set before Finish, which has no handler of its own: an error thrown there, as for
            // XML cut off in the middle, then counts as malformed.
            malformed = true;
            parser.Finish();
        }
    } catch (const package::PackageError&) {
        NotReadable(malformed ? std::string("malformed XML or a document type declaration")
                              : std::string(MainPart) + " is damaged or inflates beyond what its stored size allows");
    }
    if (!found)
        NotReadable(std::string("no ") + MainPart);
    if (!bodyFound)
        NotReadable("no body");
}

// Collects the items of the body's children in document order.
class BodyReader {
public:
    // Format 0 is the default format. Runs without properties and paragraph ends use index 0, so
    // this entry has to come first.
    BodyReader() { content_.formats.push_back(RunFormat{}); }

    // One child of the body, in document order.
    void Element(const xmlNode* node)
    {
        // White space and comments between elements carry no content.
        if (node->type != XML_ELEMENT_NODE)
            return;
        if (IsWord(node, "p")) {
            Children(node);
            // The mark goes in after the paragraph's content, so an empty paragraph still gives
            // one item. Paragraphs in table cells come through here as well and become ordinary
            // paragraphs.
            Push(ItemKind::ParagraphEnd);
        } else if (IsWord(node, "r")) {
            Run(node);
        } else if (IsWord(node, "fldSimple")) {
            SimpleField(node);
        } else if (IsWord(node, "bookmarkStart")) {
            BookmarkStart(node);
        } else if (IsWord(node, "bookmarkEnd")) {
            BookmarkEnd(node);
        } else if (!Skipped(node)) {
            Children(node); // tables, hyperlinks, content controls, insertions
        }
    }

    BodyContent Finish()
    {
        // Two paragraphs "A" and "B" arrive as A, end, B, end and leave as A, end, B. A body whose
        // one paragraph is empty leaves no items.
        if (!content_.items.empty() && content_.items.back().kind == ItemKind::ParagraphEnd)
            content_.items.pop_back(); // the last paragraph's mark is the document's own
        const size_t size = content_.items.size();
        // A bookmark closed after the last mark points one past the shortened list: with three
        // items before the drop, an end of 3 becomes 2. The start is limited first because
        // std::clamp needs its lower bound not to exceed the upper.
        for (Bookmark& mark : content_.bookmarks) {
            mark.start = std::min(mark.start, size);
            mark.end = std::clamp(mark.end, mark.start, size);
        }
        // Moves the content out, so the reader is not to be used afterwards.
        return std::move(content_);
    }

private:
    void Children(const xmlNode* node)
    {
        for (const xmlNode* child = node->children; child; child = child->next)
            Element(child);
    }

    static bool Skipped(const xmlNode* node)
    {
        // Property elements hold no text of the body. The names del and moveFrom hold text that a
        // tracked change took away; insertions are not listed, so their text is read.
        static constexpr std::string_view Names[] = {"pPr",     "rPr",  "sectPr", "del",     "moveFrom", "tblPr",
                                                     "tblGrid", "trPr", "tcPr",   "drawing", "pict",     "object"};
        if (node->ns && WordNamespace != reinterpret_cast<const char*>(node->ns->href))
            return true; // markup-compatibility blocks and other vocabularies
        return std::any_of(std::begin(Names), std::end(Names),
                           [&](std::string_view name) { return IsWord(node, name); });
    }

    // Adds one run's items. The format belongs to this run, but the field state carries over from
    // the run before, since a field's begin, instruction, result and end usually sit in separate
    // runs.
    void Run(const xmlNode* run)
    {
        // Without this reset a run with no rPr would take the format of the run before it.
        format_ = 0;
        for (const xmlNode* child = run->children; child; child = child->next) {
            if (IsWord(child, "rPr"))
                format_ = FormatIndex(ReadRunProperties(child));
            else if (IsWord(child, "fldChar"))
                FieldChar(child);
            else if (IsWord(child, "instrText"))
                instruction_ += TextOf(child);
            else if (fieldState_ == FieldState::Instruction || fieldState_ == FieldState::Result)
                continue; // the instruction's text, or the field's last shown result
            else if (IsWord(child, "t"))
                Text(TextOf(child));
            else if (IsWord(child, "tab"))
                Push(ItemKind::Tab);
            else if (IsWord(child, "br") && WordAttribute(child, "type") == "page")
                Push(ItemKind::PageBreak);
            else if (IsWord(child, "noBreakHyphen"))
                Text("-");
        }
    }

    void Text(std::string text)
    {
        // A line break inside a text element is white space of the XML, not a new paragraph, so it
        // becomes a space before TextToItems sees it.
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        content_.items.Insert(content_.items.size(), TextToItems(text, format_));
    }

    // Follows a field through its marks; depth_ counts nesting, and just the outermost field
    // changes the state. With begin, " PAGE ", separate, "3", end, the separate mark pushes one
    // PageField, the shown "3" is skipped in Run, and end returns the state to None.
    void FieldChar(const xmlNode* node)
    {
        const auto type = WordAttribute(node, "fldCharType");
        if (type == "begin") {
            if (depth_++ == 0) {
                fieldState_ = FieldState::Instruction;
                instruction_.clear();
            }
        } else if (type == "separate" && depth_ == 1) {
            Field(instruction_);
            fieldState_ = FieldState::Result;
        } else if (type == "end" && depth_ > 0) {
            if (--depth_ == 0) {
                // A field may have no separate mark and no stored result; its instruction is then
                // still waiting to be used.
                if (fieldState_ == FieldState::Instruction)
                    Field(instruction_);
                fieldState_ = FieldState::None;
            }
        }
    }

    void SimpleField(const xmlNode* node)
    {
        if (!Field(WordAttribute(node, "instr").value_or("")))
            Children(node); // a field this model does not keep shows its result
    }

    // Pushes an item for a known field and returns false for others. The name is the first word:
    // in " PAGE \* MERGEFORMAT " first is 1 and the next space is at 5, which leaves the four
    // letters of PAGE.
    bool Field(std::string_view instruction)
    {
        const size_t first = instruction.find_first_not_of(' ');
        const std::string_view name = first == std::string_view::npos
            ? std::string_view()
            : instruction.substr(first, instruction.find(' ', first) - first);
        if (name == "PAGE")
            Push(ItemKind::PageField);
        else if (name == "NUMPAGES")
            Push(ItemKind::NumPagesField);
        else
            return false;
        return true;
    }

    // The bookmark waits in open_ until its end is met; one that is never closed does not reach
    // the content. Names the document model would refuse are dropped here, and their end marks
    // then find nothing.
    void BookmarkStart(const xmlNode* node)
    {
        const auto id = WordAttribute(node, "id");
        const auto name = WordAttribute(node, "name");
        if (id && name && Document::IsValidBookmarkName(*name))
            open_.push_back({*id, {*name, content_.items.size(), content_.items.size()}});
    }

    // The end element is matched by id, since bookmarks may overlap and need not close in the
    // order they opened. A missing id equals no open entry.
    void BookmarkEnd(const xmlNode* node)
    {
        const auto id = WordAttribute(node, "id");
        const auto found = std::find_if(open_.begin(), open_.end(), [&](const auto& open) { return open.first == id; });
        if (found == open_.end())
            return;
        found->second.end = content_.items.size();
        // Names stay unique: of two bookmarks with the same name, the one closed later is kept.
        std::erase_if(content_.bookmarks, [&](const Bookmark& mark) { return mark.name == found->second.name; });
        content_.bookmarks.push_back(found->second);
        open_.erase(found);
    }

    // Paragraph ends take format 0 whatever the last run looked like; other items take the current
    // format.
    void Push(ItemKind kind) { content_.items.push_back({kind, 0, kind == ItemKind::ParagraphEnd ? 0 : format_}); }

    // Reuses the index of an equal format, so the table grows with the distinct formats and not
    // with the runs. Entries are never moved or removed, which keeps the indexes in earlier items
    // valid.
    uint32_t FormatIndex(const RunFormat& format)
    {
        auto& formats = content_.formats;
        const auto found = std::find(formats.begin(), formats.end(), format);
        if (found != formats.end())
            return static_cast<uint32_t>(found - formats.begin());
        formats.push_back(format);
        return static_cast<uint32_t>(formats.size() - 1);
    }

    enum class FieldState { None, Instruction, Result };

    BodyContent content_;
    // Bookmarks begun but not yet ended, under the id from the file.
    std::vector<std::pair<std::string, Bookmark>> open_;
    uint32_t format_ = 0;
    FieldState fieldState_ = FieldState::None;
    int depth_ = 0;
    // Gathered over several runs, because a name may be split, as "PA" and "GE"; cleared when an
    // outermost field begins.
    std::string instruction_;
};

BodyContent ReadBody(const package::PackageReader& package)
{
    BodyReader reader;
    ParseBody(package, [&reader](const xmlNode* child) {
        reader.Element(child);
        platform::box::Beat(); // a beat a paragraph, as the writer beats
    });
    return reader.Finish();
}

} // namespace

BodyContent ReadDocxBody(std::span<const std::byte> bytes)
{
    // Checked before the package is opened; exactly 256 MiB still passes.
    if (bytes.size() > MaxPackageBytes)
        NotReadable("too large");
    // An optional lets the constructor run inside the try while the package is used after it.
    std::optional<package::PackageReader> package;
    try {
        package.emplace(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const package::PackageError&) {
        NotReadable("not a ZIP package");
    }
    return ReadBody(*package);
}

namespace {

package::PackageReader OpenDocxFile(const std::string& path)
{
    // Tried first so that a missing or locked file is reported as such and not as a bad ZIP
    // package.
    if (!std::ifstream(path, std::ios::binary))
        throw WordError("The file " + path + " cannot be opened.");
    try {
        return package::PackageReader::OpenFile(path);
    } catch (const package::PackageError&) {
        NotReadable("not a ZIP package");
    }
}

} // namespace

// Goes through the same unpacking and parsing as a real read but builds no items, so it proves
// that the part unpacks and parses, not that the content equals the document's. The temporary
// package lives until ParseBody returns.
void CheckDocxFile(const std::string& path)
{
    ParseBody(OpenDocxFile(path), [](const xmlNode*) { platform::box::Beat(); });
}

BodyContent ReadDocxBodyFile(const std::string& path)
{
    return ReadBody(OpenDocxFile(path));
}

} // namespace platform::office::word
