#include "platform/office/word/StoryXml.h"
#include "platform/box/Heartbeat.h"

#include "platform/text/Utf.h"

namespace platform::office::word {

namespace {

void AppendEscapedCodePoint(std::string& out, char32_t c)
{
    switch (c) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'"': out += "&quot;"; break;
    default: text::AppendUtf8(out, c);
    }
}

std::string RunProperties(const RunFormat& format)
{
    std::string out;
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

// Writes one story, keeping a run open while items of one format follow each other.
class StoryWriter {
public:
    StoryWriter(const Document& document, StoryKind kind)
        : document_(document), story_(document.GetStory(kind)),
          bookmarks_(kind == StoryKind::Main ? document.Bookmarks() : std::vector<Bookmark>{})
    {}

    std::string Write()
    {
        out_ += "<w:p>";
        for (size_t i = 0; i < story_.Size(); ++i) {
            // A beat a paragraph: one a character would cost more than the window needs.
            if (story_.items[i].kind == ItemKind::ParagraphEnd)
                platform::box::Beat();
            MarksAt(i);
            WriteItem(story_.items[i]);
        }
        MarksAt(story_.Size());
        CloseRun();
        out_ += "</w:p>";
        return std::move(out_);
    }

private:
    void WriteItem(const Item& item)
    {
        switch (item.kind) {
        case ItemKind::ParagraphEnd:
            CloseRun();
            out_ += "</w:p><w:p>";
            break;
        case ItemKind::PageField:
        case ItemKind::NumPagesField: WriteField(item); break;
        case ItemKind::Char:
            OpenRun(item.format, true);
            AppendEscapedCodePoint(out_, item.ch);
            break;
        case ItemKind::Tab:
            OpenRun(item.format, false);
            out_ += "<w:tab/>";
            break;
        case ItemKind::PageBreak:
            OpenRun(item.format, false);
            out_ += "<w:br w:type=\"page\"/>";
            break;
        }
    }

    void WriteField(const Item& item)
    {
        CloseRun();
        const bool page = item.kind == ItemKind::PageField;
        out_ += std::string("<w:fldSimple w:instr=\"") + (page ? " PAGE " : " NUMPAGES ") + "\"><w:r>"
            + RunProperties(document_.Format(item.format)) + "<w:t>" + "1" + "</w:t></w:r></w:fldSimple>";
    }

    void OpenRun(uint32_t format, bool text)
    {
        if (runOpen_ && format != runFormat_)
            CloseRun();
        if (!runOpen_) {
            out_ += "<w:r>" + RunProperties(document_.Format(format));
            runOpen_ = true;
            runFormat_ = format;
        }
        if (text && !textOpen_) {
            out_ += "<w:t xml:space=\"preserve\">";
            textOpen_ = true;
        } else if (!text) {
            CloseText();
        }
    }

    void CloseText()
    {
        if (textOpen_)
            out_ += "</w:t>";
        textOpen_ = false;
    }

    void CloseRun()
    {
        CloseText();
        if (runOpen_)
            out_ += "</w:r>";
        runOpen_ = false;
    }

    // Ends of the bookmarks that close here, starts of those that open, ends of the empty ones.
    void MarksAt(size_t position)
    {
        for (size_t id = 0; id < bookmarks_.size(); ++id)
            if (bookmarks_[id].end == position && bookmarks_[id].start < position)
                Mark("End", id, nullptr);
        for (size_t id = 0; id < bookmarks_.size(); ++id)
            if (bookmarks_[id].start == position)
                Mark("Start", id, &bookmarks_[id].name);
        for (size_t id = 0; id < bookmarks_.size(); ++id)
            if (bookmarks_[id].end == position && bookmarks_[id].start == position)
                Mark("End", id, nullptr);
    }

    void Mark(const char* which, size_t id, const std::string* name)
    {
        CloseRun();
        out_ += std::string("<w:bookmark") + which + " w:id=\"" + std::to_string(id) + "\"";
        if (name) {
            out_ += " w:name=\"";
            AppendEscaped(out_, *name);
            out_ += "\"";
        }
        out_ += "/>";
    }

    const Document& document_;
    const Story& story_;
    std::vector<Bookmark> bookmarks_;
    std::string out_;
    bool runOpen_ = false;
    bool textOpen_ = false;
    uint32_t runFormat_ = 0;
};

} // namespace

void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c; // other control characters have no place in XML 1.0
        }
    }
}

std::string StoryXml(const Document& document, StoryKind kind)
{
    return StoryWriter(document, kind).Write();
}

} // namespace platform::office::word
