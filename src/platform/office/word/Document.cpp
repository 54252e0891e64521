/*
 * Edits three stories of text items that share one table of run formats, with bookmarks over
 * ranges of the main story only. Insert and Erase change the items first and then move the
 * selection and the bookmarks, so that these stay with their text. Positions past the end are
 * clamped rather than refused. SetBookmark removes a bookmark of the same name, ignoring ASCII
 * case, before it adds one.
 */
#include "platform/office/word/Document.h"

#include <algorithm>
#include <cctype>

#include "platform/text/AsciiCase.h"

namespace platform::office::word {

namespace {

// Inserting 3 items at 5 moves position 6 to 9; position 5 becomes 8 only with moveWhenAt.
void ShiftForInsert(size_t& position, size_t at, size_t count, bool moveWhenAt)
{
    if (position > at || (moveWhenAt && position == at))
        position += count;
}

// Erasing 4 to 7 moves position 9 to 6, while 5 and 7 both land on 4.
void ShiftForErase(size_t& position, size_t start, size_t end)
{
    if (position >= end)
        position -= end - start;
    else if (position > start)
        position = start;
}

bool InDocumentOrder(const Bookmark& a, const Bookmark& b)
{
    return a.start != b.start ? a.start < b.start : a.end < b.end;
}

} // namespace

// Index 0 is thus the default format from the start.
Document::Document() : formats_{RunFormat{}} {}

Story& Document::GetStory(StoryKind kind)
{
    return kind == StoryKind::Main ? main_ : kind == StoryKind::Header ? header_ : footer_;
}

const Story& Document::GetStory(StoryKind kind) const
{
    return kind == StoryKind::Main ? main_ : kind == StoryKind::Header ? header_ : footer_;
}

// New formats go to the end, so indexes already stored in items keep their meaning.
uint32_t Document::FormatIndex(const RunFormat& format)
{
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end())
        return static_cast<uint32_t>(found - formats_.begin());
    formats_.push_back(format);
    return static_cast<uint32_t>(formats_.size() - 1);
}

void Document::Insert(StoryKind kind, size_t position, const StoryText& items)
{
    Story& story = GetStory(kind);
    position = std::min(position, story.Size());
    story.items.Insert(position, items);
    // Taken once before either end moves, because shifting the start alone would change the
    // answer. A caret at the insertion point ends up behind the new items; a range starting there
    // grows to include them.
    const bool collapsed = story.selection.Collapsed();
    ShiftForInsert(story.selection.start, position, items.size(), collapsed);
    ShiftForInsert(story.selection.end, position, items.size(), collapsed);
    if (kind != StoryKind::Main)
        return;
    for (Bookmark& mark : bookmarks_) {
        // A bookmark over 5 to 8 becomes 5 to 11 when 3 items go in at 5, but stays as it is when
        // they go in at 8.
        ShiftForInsert(mark.start, position, items.size(), false);
        ShiftForInsert(mark.end, position, items.size(), false);
    }
}

void Document::Erase(StoryKind kind, size_t start, size_t end)
{
    Story& story = GetStory(kind);
    end = std::min(end, story.Size());
    if (start >= end)
        return;
    story.items.Erase(start, end);
    ShiftForErase(story.selection.start, start, end);
    ShiftForErase(story.selection.end, start, end);
    if (kind != StoryKind::Main)
        return;
    // A bookmark whose text is erased entirely is kept, empty, at the start of the gap.
    for (Bookmark& mark : bookmarks_) {
        ShiftForErase(mark.start, start, end);
        ShiftForErase(mark.end, start, end);
    }
}

void Document::InsertContent(StoryKind kind, size_t position, const BodyContent& content)
{
    // Works on a copy, since the other overload rewrites the format indexes and empties the items.
    InsertContent(kind, position, BodyContent(content));
}

void Document::InsertContent(StoryKind kind, size_t position, BodyContent&& content)
{
    // The items' indexes refer to the content's own table and are translated to this document's.
    // An index missing there makes at() throw before the story is changed.
    content.items.Reformat(0, content.items.size(),
                           [&](uint32_t format) { return FormatIndex(content.formats.at(format)); });
    position = std::min(position, GetStory(kind).Size());
    // Must precede the bookmarks, which SetBookmark clamps to the main story's size at that time.
    Insert(kind, position, content.items);
    content.items = StoryText();
    if (kind != StoryKind::Main)
        return;
    for (const Bookmark& mark : content.bookmarks)
        SetBookmark(mark.name, position + mark.start, position + mark.end);
}

bool Document::IsValidBookmarkName(std::string_view name)
{
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void Document::SetBookmark(std::string_view name, size_t start, size_t end)
{
    DeleteBookmark(name);
    const size_t size = main_.Size();
    // A reversed range becomes empty at its start: 9 to 4 is stored as 9 to 9.
    bookmarks_.push_back({std::string(name), std::min(start, size), std::min(std::max(start, end), size)});
}

bool Document::DeleteBookmark(std::string_view name)
{
    return std::erase_if(bookmarks_, [&](const Bookmark& mark) { return text::EqualsIgnoreAsciiCase(mark.name, name); })
        > 0;
}

const Bookmark* Document::FindBookmark(std::string_view name) const
{
    // The pointer refers into the bookmark list and may dangle once a bookmark is set or deleted.
    const auto found = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                    [&](const Bookmark& mark) { return text::EqualsIgnoreAsciiCase(mark.name, name); });
    return found == bookmarks_.end() ? nullptr : &*found;
}

std::vector<Bookmark> Document::Bookmarks() const
{
    std::vector<Bookmark> ordered = bookmarks_;
    // Bookmarks over the same range keep the order in which they are stored.
    std::stable_sort(ordered.begin(), ordered.end(), InDocumentOrder);
    return ordered;
}

std::vector<Bookmark> Document::BookmarksWithin(size_t start, size_t end) const
{
    std::vector<Bookmark> within = Bookmarks();
    // A bookmark reaching over either edge is left out, and the positions of the others still
    // count from the start of the story.
    std::erase_if(within, [&](const Bookmark& mark) { return mark.start < start || mark.end > end; });
    return within;
}

BodyContent Document::Body() const
{
    // The whole format table goes along, so the copied items' indexes stay valid.
    return {main_.items, formats_, bookmarks_};
}

} // namespace platform::office::word
