/*
 * Carries out the editing commands on a DocumentState. Apart from ApplyFont, which is told its
 * story, they work on the story that state.seek selects and on that story's selection. Inserting
 * replaces the selected range; moving changes the selection and then refreshes the typing format,
 * which later typing uses. Input is checked before the document is touched, so a refused command
 * leaves the text as it was.
 */
#include "platform/office/word/Editing.h"

#include <filesystem>
#include <fstream>

#include "platform/office/word/DocxFile.h"
#include "platform/office/word/TextItems.h"
#include "platform/office/word/WordError.h"
#include "platform/text/AsciiCase.h"

namespace platform::office::word {

namespace {

Story& Current(DocumentState& state)
{
    return state.document.GetStory(state.seek);
}

// Erases the selected range, then inserts at its start. For a selection from 3 to 7 and two new
// items, the text from 3 to 7 goes, the selection collapses at 3, and Insert moves it to 5, behind
// the new items.
void ReplaceSelection(DocumentState& state, const StoryText& items)
{
    Story& story = Current(state);
    // Saved first, because Erase may move the selection.
    const size_t start = story.selection.start;
    state.document.Erase(state.seek, start, story.selection.end);
    story.selection.end = story.selection.start = start;
    state.document.Insert(state.seek, start, items);
}

void CheckUnit(int unit)
{
    if (unit != wdStory)
        throw WordError("This unit is not available for the selection here.");
}

// A caret takes the format of the item before it, so typing goes on in the style of the text
// there. A selected range keeps its earlier typing format.
void AfterMove(Story& story)
{
    if (story.selection.Collapsed())
        story.selection.typingFormat = story.FormatBefore(story.selection.end);
}

// An absolute path is used as it is; a relative one is joined to the session's open folder and
// refused when none is set.
std::string ResolveFileName(const Session& session, const std::string& fileName)
{
    if (fileName.empty())
        throw WordError("No file name was given.");
    if (std::filesystem::path(fileName).is_absolute())
        return fileName;
    if (session.openDirectory.empty())
        throw WordError("The file " + fileName + " has no folder: no file-open folder is set.");
    return (std::filesystem::path(session.openDirectory) / fileName).string();
}

bool LooksLikeDocx(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    // These four bytes begin a ZIP local file header, so a package is recognised whatever its
    // name. Files shorter than four bytes fail the count and are judged by extension.
    if (in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4)
        return true;
    // A damaged file named .docx or .docm still goes to the package reader, which refuses it,
    // instead of being inserted as plain text.
    const std::string extension = std::filesystem::path(path).extension().string();
    return text::EqualsIgnoreAsciiCase(extension, ".docx") || text::EqualsIgnoreAsciiCase(extension, ".docm");
}

std::string ReadTextFile(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        throw WordError("The file " + path + " cannot be opened.");
    std::string bytes(static_cast<size_t>(size), '\0');
    // A file that shrank after its size was taken gives a short read and is refused. An empty file
    // reads zero bytes and gives an empty string.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw WordError("The file " + path + " cannot be read.");
    return bytes;
}

} // namespace

void TypeText(DocumentState& state, std::string_view utf8)
{
    ReplaceSelection(state, TextToItems(utf8, Current(state).selection.typingFormat));
}

void TypeParagraph(DocumentState& state)
{
    // Paragraph ends carry format 0, as they do when read from a file.
    ReplaceSelection(state, StoryText::Of({ItemKind::ParagraphEnd, 0, 0}));
}

void InsertPageBreak(DocumentState& state)
{
    ReplaceSelection(state, StoryText::Of({ItemKind::PageBreak, 0, Current(state).selection.typingFormat}));
}

// Returns how far the start moved. A selection from 5 to 9 gives 5 and becomes 0 to 0, or 0 to 9
// when extending.
int HomeKey(DocumentState& state, int unit, bool extend)
{
    CheckUnit(unit);
    Story& story = Current(state);
    const int moved = static_cast<int>(story.selection.start);
    if (extend)
        story.selection.start = 0;
    else
        story.selection = {0, 0, story.selection.typingFormat};
    AfterMove(story);
    return moved;
}

int EndKey(DocumentState& state, int unit, bool extend)
{
    CheckUnit(unit);
    Story& story = Current(state);
    // Taken before the end changes: with 20 items and a selection from 5 to 9 the result is 11,
    // and extending leaves 5 to 20.
    const int moved = static_cast<int>(story.Size() - story.selection.end);
    story.selection.end = story.Size();
    if (!extend)
        story.selection.start = story.selection.end;
    AfterMove(story);
    return moved;
}

// Bookmarks belong to the main text, so the command leaves a header or footer. The name is looked
// up first: an unknown one keeps the current story and selection.
void GoToBookmark(DocumentState& state, std::string_view name)
{
    const Bookmark* mark = state.document.FindBookmark(name);
    if (!mark)
        throw WordError("The requested member of the collection does not exist.");
    state.seek = StoryKind::Main;
    Story& story = Current(state);
    story.selection.start = mark->start;
    story.selection.end = mark->end;
    AfterMove(story);
}

void ApplyFont(DocumentState& state, StoryKind kind, const RunFormat& change)
{
    Document& document = state.document;
    Story& story = document.GetStory(kind);
    StorySelection& selection = story.selection;
    // With nothing selected no text changes; the new format waits for what is typed next.
    if (selection.Collapsed()) {
        selection.typingFormat = document.FormatIndex(document.Format(selection.typingFormat).With(change));
        return;
    }
    // The change is combined with the old format of the items instead of putting one format over
    // the range, so differences within it can remain.
    story.items.Reformat(selection.start, selection.end,
                         [&](uint32_t format) { return document.FormatIndex(document.Format(format).With(change)); });
}

void InsertFile(const Session& session, DocumentState& state, const std::string& fileName)
{
    const std::string path = ResolveFileName(session, fileName);
    if (!std::filesystem::is_regular_file(path))
        throw WordError("The file " + path + " cannot be found.");
    BodyContent content;
    if (LooksLikeDocx(path)) {
        content = ReadDocxBodyFile(path);
        // Reading dropped the last paragraph mark; adding it back makes the text after the
        // insertion start a paragraph of its own. A file without items adds nothing.
        if (!content.items.empty())
            content.items.push_back({ItemKind::ParagraphEnd, 0, 0}); // the file's last paragraph comes whole
    } else {
        // Plain text has no formats, so the table gets one entry, the current typing format, and
        // the items refer to it as index 0.
        content.formats = {state.document.Format(Current(state).selection.typingFormat)};
        content.items = TextToItems(ReadTextFile(path), 0);
    }
    Story& story = Current(state);
    const size_t start = story.selection.start;
    // Reached after the file has been read in full, so an unreadable file does not cost the user
    // the selected text.
    state.document.Erase(state.seek, start, story.selection.end);
    story.selection.end = story.selection.start = start;
    state.document.InsertContent(state.seek, start, std::move(content));
}

} // namespace platform::office::word
