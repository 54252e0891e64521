// The paragraphs of one story as WordprocessingML: runs of one format, tabs, page breaks,
// PAGE and NUMPAGES fields, and (in the main text) the bookmarks at their positions.
#pragma once

#include <string>
#include <vector>

#include "platform/office/word/Document.h"

namespace platform::office::word {

// Writes one story piece by piece, keeping a run open while items of one format follow each
// other, so a long story never has to stand whole as XML.
class StoryXmlWriter {
public:
    StoryXmlWriter(const Document& document, StoryKind kind);

    // Appends the next items until `out` has grown by at least `bytes` or the story is written;
    // false once everything was written before the call.
    bool WriteSome(std::string& out, size_t bytes);

private:
    void WriteItem(std::string& out, const Item& item);
    void WriteField(std::string& out, const Item& item);
    void OpenRun(std::string& out, uint32_t format, bool text);
    void CloseText(std::string& out);
    void CloseRun(std::string& out);
    void MarksAt(std::string& out, size_t position);
    void Mark(std::string& out, const char* which, size_t id, const std::string* name);

    const Document& document_;
    const Story& story_;
    StoryText::Cursor items_;
    std::vector<Bookmark> bookmarks_;
    size_t next_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool runOpen_ = false;
    bool textOpen_ = false;
    uint32_t runFormat_ = 0;
};

// The whole story at once.
std::string StoryXml(const Document& document, StoryKind kind);

// Text escaped for an XML element or a double-quoted attribute.
void AppendEscaped(std::string& out, std::string_view text);

} // namespace platform::office::word
