/*
 * Turns a story's items into paragraph markup in one pass, in pieces of a size the caller chooses.
 * WriteSome takes items from the cursor, places the bookmarks due at each position and hands the
 * item to WriteItem, which opens and closes runs as formats and item kinds change. The open run
 * and text element are remembered between calls, so a piece may end inside a run and the pieces
 * only form valid XML when joined in order. The document must outlive the writer and its story
 * stay unchanged until the last piece.
 */
#include "platform/office/word/StoryXml.h"
#include "platform/box/Heartbeat.h"

#include "platform/text/MarkupEscape.h"
#include "platform/text/Utf.h"

namespace platform::office::word {

namespace {

void AppendEscapedCodePoint(std::string& out, char32_t c)
{
    // Only ASCII characters can need an entity, and the cast to char keeps their value.
    if (c < 0x80)
        if (const char* entity = text::MarkupEntity(static_cast<char>(c), text::MarkupPlace::DoubleQuoted)) {
            out += entity;
            return;
        }
    text::AppendUtf8(out, c);
}

std::string RunProperties(const RunFormat& format)
{
    std::string out;
    // The elements follow the order the WordprocessingML schema sets for run properties, so a new
    // one has to go in at its schema place. An unset property writes nothing and leaves the style
    // in force, while a set false is written out to switch the style's value off.
    if (format.name) {
        std::string name;
        AppendEscaped(name, *format.name);
        out += "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:cs=\"" + name + "\" w:eastAsia=\"" + name
            + "\"/>";
    }
    if (format.bold)
        out += *format.bold ? "<w:b/>" : "<w:b w:val=\"0\"/>";
    if (format.italic)
        out += *format.italic ? "<w:i/>" : "<w:i w:val=\"0\"/>";
    if (format.color)
        out += "<w:color w:val=\"" + ColorToHex(*format.color) + "\"/>";
    if (format.halfPoints) {
        const std::string size = std::to_string(*format.halfPoints);
        out += "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
    }
    if (format.underline)
        out += *format.underline ? "<w:u w:val=\"single\"/>" : "<w:u w:val=\"none\"/>";
    return out.empty() ? out : "<w:rPr>" + out + "</w:rPr>";
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text)
{
    // Other control characters than TAB have no place in XML 1.0: they are left out.
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            kept += c;
    platform::text::AppendMarkupEscaped(out, kept, platform::text::MarkupPlace::DoubleQuoted);
}

StoryXmlWriter::StoryXmlWriter(const Document& document, StoryKind kind)
    : document_(document), story_(document.GetStory(kind)), items_(story_.items),
      bookmarks_(kind == StoryKind::Main ? document.Bookmarks() : std::vector<Bookmark>{})
{}

bool StoryXmlWriter::WriteSome(std::string& out, size_t bytes)
{
    if (done_)
        return false;
    // The budget is checked between items, so a piece can run past it by an item's markup. A
    // budget of zero would make no progress once the paragraph is open.
    const size_t enough = out.size() + bytes;
    if (!started_)
        out += "<w:p>";
    started_ = true;
    while (!items_.AtEnd() && out.size() < enough) {
        const Item item = items_.Next();
        // A beat a paragraph: one a character would cost more than the window needs.
        if (item.kind == ItemKind::ParagraphEnd)
            platform::box::Beat();
        // Marks go before the item at their position, so a bookmark starting at 0 opens ahead of
        // the first character.
        MarksAt(out, next_);
        WriteItem(out, item);
        ++next_;
    }
    if (next_ < story_.Size())
        return true;
    // Bookmarks that end at the story's end have no item after them to trigger their marks. The
    // closing tag belongs to the last paragraph, which has no stored mark, so an empty story still
    // gives one paragraph.
    MarksAt(out, story_.Size());
    CloseRun(out);
    out += "</w:p>";
    done_ = true;
    return true;
}

void StoryXmlWriter::WriteItem(std::string& out, const Item& item)
{
    switch (item.kind) {
    case ItemKind::ParagraphEnd:
        CloseRun(out);
        out += "</w:p><w:p>";
        break;
    case ItemKind::PageField:
    case ItemKind::NumPagesField: WriteField(out, item); break;
    case ItemKind::Char:
        OpenRun(out, item.format, true);
        AppendEscapedCodePoint(out, item.ch);
        break;
    case ItemKind::Tab:
        OpenRun(out, item.format, false);
        out += "<w:tab/>";
        break;
    case ItemKind::PageBreak:
        OpenRun(out, item.format, false);
        out += "<w:br w:type=\"page\"/>";
        break;
    }
}

void StoryXmlWriter::WriteField(std::string& out, const Item& item)
{
    // A simple field stands beside runs and holds its own, so the open run has to end first. The
    // "1" is the stored result, shown until the field is updated.
    CloseRun(out);
    const bool page = item.kind == ItemKind::PageField;
    out += std::string("<w:fldSimple w:instr=\"") + (page ? " PAGE " : " NUMPAGES ") + "\"><w:r>"
        + RunProperties(document_.Format(item.format)) + "<w:t>" + "1" + "</w:t></w:r></w:fldSimple>";
}

void StoryXmlWriter::OpenRun(std::string& out, uint32_t format, bool text)
{
    // A character, a tab and a character of one format share a run: the first opens the run and a
    // text element, the tab closes only the text, and the last character opens a new text element
    // in the same run.
    if (runOpen_ && format != runFormat_)
        CloseRun(out);
    if (!runOpen_) {
        out += "<w:r>";
        out += RunProperties(document_.Format(format));
        runOpen_ = true;
        runFormat_ = format;
    }
    if (text && !textOpen_) {
        // Without the preserve attribute, spaces at the edges of the text could be lost on
        // reading.
        out += "<w:t xml:space=\"preserve\">";
        textOpen_ = true;
    } else if (!text) {
        CloseText(out);
    }
}

void StoryXmlWriter::CloseText(std::string& out)
{
    if (textOpen_)
        out += "</w:t>";
    textOpen_ = false;
}

void StoryXmlWriter::CloseRun(std::string& out)
{
    // The text element is inside the run and must close first. With nothing open this writes
    // nothing, so callers need not check.
    CloseText(out);
    if (runOpen_)
        out += "</w:r>";
    runOpen_ = false;
}

// Ends of the bookmarks that close here, starts of those that open, ends of the empty ones.
void StoryXmlWriter::MarksAt(std::string& out, size_t position)
{
    // With bookmarks [2,5), [5,5) and [5,8), position 5 gives the first one's end, the starts of
    // the other two, then the empty one's end, so no end comes before its own start.
    for (size_t id = 0; id < bookmarks_.size(); ++id)
        if (bookmarks_[id].end == position && bookmarks_[id].start < position)
            Mark(out, "End", id, nullptr);
    for (size_t id = 0; id < bookmarks_.size(); ++id)
        if (bookmarks_[id].start == position)
            Mark(out, "Start", id, &bookmarks_[id].name);
    for (size_t id = 0; id < bookmarks_.size(); ++id)
        if (bookmarks_[id].end == position && bookmarks_[id].start == position)
            Mark(out, "End", id, nullptr);
}

void StoryXmlWriter::Mark(std::string& out, const char* which, size_t id, const std::string* name)
{
    // Bookmark marks are siblings of runs, so one in the middle of a format splits the run; the
    // next item reopens it. The id, an index into bookmarks_, pairs a start with its end.
    CloseRun(out);
    out += std::string("<w:bookmark") + which + " w:id=\"" + std::to_string(id) + "\"";
    if (name) {
        out += " w:name=\"";
        AppendEscaped(out, *name);
        out += "\"";
    }
    out += "/>";
}

std::string StoryXml(const Document& document, StoryKind kind)
{
    std::string out;
    StoryXmlWriter writer(document, kind);
    // Half of npos serves as no limit and leaves room for adding the current length without
    // wrapping. The first call writes everything and the second returns false.
    while (writer.WriteSome(out, std::string::npos / 2)) {
    }
    return out;
}

} // namespace platform::office::word
