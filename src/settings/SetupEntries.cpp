/*
 * Cuts a setup text into whole entries and the pieces that form none. A cursor walks the text:
 * each step looks for the '=' on the current line, then for the ';' that ends the value, and moves
 * past what it used, so splitting resumes after a damaged piece. Blank pieces are dropped without
 * a trace. The results are copies and do not depend on the caller's text.
 */
#include "settings/SetupEntries.h"

#include <algorithm>

namespace {

constexpr char TagStart = '$';

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

bool FitsTheLineStore(const SetupLine& line)
{
    return line.Tag.size() <= SetupLine::MaxTagLength && line.Value.size() <= SetupLine::MaxValueLength;
}

// Where a value that began at `from` must end at the latest: before a line feed that starts the
// next entry's tag, since the writer ends every entry with ';' and a line feed.
std::size_t ValueLimit(std::string_view text, std::size_t from)
{
    // A line feed not followed by '$' stays part of the value. In "$A=1\n$B=2;" the value starts
    // at 3 and the limit is 4, while the first ';' stands at 9, so "$A=1" is reported and the
    // split goes on at "$B".
    for (auto lf = text.find('\n', from); lf != std::string_view::npos; lf = text.find('\n', lf + 1))
        if (lf + 1 < text.size() && text[lf + 1] == TagStart)
            return lf;
    return text.size();
}

class Splitter {
public:
    explicit Splitter(std::string_view text) : text_(text) {}

    SetupEntries Run()
    {
        while (at_ < text_.size())
            NextLine();
        return std::move(entries_);
    }

private:
    std::size_t LineEnd(std::size_t from) const
    {
        const auto lf = text_.find('\n', from);
        return lf == std::string_view::npos ? text_.size() : lf;
    }

    void Unreadable(std::string_view piece)
    {
        if (IsBlank(piece))
            return;
        NoteFirst(piece);
        entries_.Unreadable.emplace_back(piece);
    }

    // Must run before the piece is stored, since two empty lists mark it as the first. The piece
    // may not be empty because its front is read.
    void NoteFirst(std::string_view piece)
    {
        if (entries_.Lines.empty() && entries_.Unreadable.empty())
            entries_.BeginsDamaged = piece.front() != TagStart;
    }

    void NextLine()
    {
        const std::size_t lineEnd = LineEnd(at_);
        const auto equals = text_.find('=', at_);
        // An '=' past the line's end belongs to a later line.
        if (equals == std::string_view::npos || equals > lineEnd) {
            Unreadable(text_.substr(at_, lineEnd - at_));
            at_ = lineEnd + 1;
            return;
        }
        const std::size_t limit = ValueLimit(text_, equals + 1);
        const auto semicolon = text_.find(';', equals + 1);
        if (semicolon == std::string_view::npos || semicolon > limit) {
            Unreadable(text_.substr(at_, limit - at_));
            at_ = limit + 1;
            return;
        }
        Take(text_.substr(at_, semicolon + 1 - at_), equals - at_);
        const std::size_t restEnd = LineEnd(semicolon + 1);
        // A second entry on the line is one whose line feed was lost: it is named, not dropped.
        const std::string_view rest = text_.substr(semicolon + 1, restEnd - semicolon - 1);
        if (rest.find('=') != std::string_view::npos)
            Unreadable(rest);
        at_ = restEnd + 1;
    }

    // The entry "TAG=value;" with its '=' at `equals`.
    void Take(std::string_view entry, std::size_t equals)
    {
        SetupLine line{std::string(entry.substr(0, equals)),
                       std::string(entry.substr(equals + 1, entry.size() - equals - 2))};
        // The size limits count tag and value without '=' and ';', while the NUL test covers the
        // whole entry.
        if (FitsTheLineStore(line) && entry.find('\0') == std::string_view::npos) {
            NoteFirst(entry);
            entries_.Lines.push_back(std::move(line));
        } else
            Unreadable(entry.substr(0, entry.size() - 1));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    SetupEntries entries_;
};

} // namespace

SetupEntries SplitSetupText(std::string_view text)
{
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return Splitter(text).Run();
}

std::vector<SetupLine> SplitSetupEntries(std::string_view text)
{
    return SplitSetupText(text).Lines;
}

std::string ShownSetupText(std::string_view text)
{
    constexpr std::size_t MaxShown = 80;
    std::string shown(text.substr(0, MaxShown));
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would turn into '?' too.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (text.size() > MaxShown)
        shown += "...";
    return shown;
}
