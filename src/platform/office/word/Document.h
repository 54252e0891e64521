// The document model under the automation objects: three stories, the bookmarks of the main
// text, the page setup and the format table the items refer to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/word/PageSetup.h"
#include "platform/office/word/RunFormat.h"
#include "platform/office/word/Story.h"

namespace platform::office::word {

struct Bookmark {
    std::string name;
    size_t start = 0;
    size_t end = 0;
};

// What a .docx file's body holds once read: items whose formats index `formats`, and bookmarks.
struct BodyContent {
    StoryText items;
    std::vector<RunFormat> formats;
    std::vector<Bookmark> bookmarks;
};

class Document {
public:
    Document();

    Story& GetStory(StoryKind kind);
    const Story& GetStory(StoryKind kind) const;

    uint32_t FormatIndex(const RunFormat& format);
    const RunFormat& Format(uint32_t index) const { return formats_.at(index); }

    // Inserts at a position of a story. Bookmarks and selection positions after it move on; a
    // collapsed selection at it ends up after the new items, a bookmark at it stays before them.
    void Insert(StoryKind kind, size_t position, const StoryText& items);
    void Erase(StoryKind kind, size_t start, size_t end);
    // The items with their own formats (indexes of content.formats) and the bookmarks, which take
    // over the name of a bookmark the document has already.
    void InsertContent(StoryKind kind, size_t position, const BodyContent& content);
    // As above, taking the content's items over rather than copying them.
    void InsertContent(StoryKind kind, size_t position, BodyContent&& content);

    // Word's rules for a bookmark name: a letter, then letters, digits or '_', 40 at most.
    static bool IsValidBookmarkName(std::string_view name);
    // Adds or moves the named bookmark.
    void SetBookmark(std::string_view name, size_t start, size_t end);
    bool DeleteBookmark(std::string_view name);
    const Bookmark* FindBookmark(std::string_view name) const;
    // In document order.
    std::vector<Bookmark> Bookmarks() const;
    std::vector<Bookmark> BookmarksWithin(size_t start, size_t end) const;

    PageSetup& Page() { return page_; }
    const PageSetup& Page() const { return page_; }

    // The body as it would be inserted into another document.
    BodyContent Body() const;

private:
    Story main_;
    Story header_;
    Story footer_;
    std::vector<Bookmark> bookmarks_;
    std::vector<RunFormat> formats_;
    PageSetup page_;
};

} // namespace platform::office::word
