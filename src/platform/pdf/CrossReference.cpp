/*
 * Builds the map from object number to location by walking the chain of cross-reference sections
 * from the end of the file back to the oldest. The constructor drives the walk: each section,
 * table or stream, is parsed in full, its entries go through Add, and TakeTrailer gives the offset
 * of the next section, with 0 ending the chain. Add keeps what is already held, so the sections
 * must be read newest first. Input that breaks a rule is not repaired: NotSound is thrown and no
 * map comes about.
 */
#include "platform/pdf/CrossReference.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/pdf/IndirectObjects.h"
#include "platform/pdf/StreamDecoding.h"

namespace platform::pdf {

namespace {

// qpdf looks for "startxref" in this many bytes at the end of the file.
constexpr std::int64_t TailLength = 1054;
// Bounds the walk along a long chain: 64 sections are read, and an offset to a 65th is refused.
constexpr int MostSections = 64;
// Bounds memory: the map is a vector as long as its highest object number, so one entry with a
// huge number would otherwise allocate for all those below it.
constexpr std::int64_t MostObjects = 10'000'000;

using Entries = std::vector<std::pair<std::int64_t, CrossReferenceEntry>>;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The offset "startxref" gives at the end of the file: the last one, followed by its number and
// "%%EOF" alone.
std::int64_t StartOffset(FileBytes& file)
{
    // A file shorter than the tail is read from its beginning.
    const std::int64_t from = std::max<std::int64_t>(0, file.Size() - TailLength);
    const std::string tail = file.Read(from, static_cast<std::size_t>(file.Size() - from));
    std::size_t at = tail.rfind("startxref");
    if (at == std::string::npos)
        throw NotSound{};
    at += 9;
    const auto skipSpace = [&] {
        const std::size_t start = at;
        while (at < tail.size() && IsPdfSpace(tail[at]))
            ++at;
        return at > start;
    };
    if (!skipSpace())
        throw NotSound{};
    std::int64_t offset = 0;
    int digits = 0;
    for (; at < tail.size() && IsDigit(tail[at]); ++at, ++digits)
        offset = offset * 10 + (tail[at] - '0');
    // The limit of 15 digits keeps the sum above far from overflowing 64 bits.
    if (digits == 0 || digits > 15 || !skipSpace() || tail.compare(at, 5, "%%EOF") != 0)
        throw NotSound{};
    at += 5;
    skipSpace();
    if (at != tail.size())
        throw NotSound{};
    return offset;
}

// The bytes of a cross-reference table from its "xref", read while they last.
class TableBytes {
public:
    TableBytes(std::string_view bytes, bool complete) : bytes_(bytes), complete_(complete) {}

    // Running out of bytes means two things: with more of the file to come, the caller is asked
    // for a longer piece; at the end of the file, the table is cut off and refused.
    void Need(std::size_t count) const
    {
        if (at_ + count > bytes_.size()) {
            if (!complete_)
                throw NeedMoreBytes{};
            throw NotSound{};
        }
    }
    char At(std::size_t ahead) const
    {
        Need(ahead + 1);
        return bytes_[at_ + ahead];
    }
    // Checks nothing itself: callers have already seen these bytes through At or Starts, or, for
    // the leading "xref", in ReadSection.
    void Skip(std::size_t count) { at_ += count; }
    void SkipSpace()
    {
        // A NUL ends the run even if it counts as PDF white space. At throws at the end of the
        // bytes, so the loop cannot run past them.
        while (At(0) != '\0' && IsPdfSpace(At(0)))
            ++at_;
    }
    // Stops after `most` digits and leaves a further one in place, where the caller's check of the
    // next character refuses it. With ten digits at most, the value cannot overflow.
    std::int64_t Digits(int fewest, int most)
    {
        std::int64_t value = 0;
        int digits = 0;
        while (digits < most && IsDigit(At(0))) {
            value = value * 10 + (At(0) - '0');
            ++at_;
            ++digits;
        }
        if (digits < fewest)
            throw NotSound{};
        return value;
    }
    bool Starts(std::string_view word) const
    {
        Need(word.size());
        return bytes_.substr(at_, word.size()) == word;
    }
    std::size_t Position() const { return at_; }

private:
    std::string_view bytes_;
    bool complete_;
    std::size_t at_ = 0;
};

// One entry of the standard form: ten digits, five digits, 'n' or 'f', and a two-byte end of line.
CrossReferenceEntry TableEntry(TableBytes& table)
{
    CrossReferenceEntry entry;
    const std::int64_t offset = table.Digits(10, 10);
    if (table.At(0) != ' ')
        throw NotSound{};
    table.Skip(1);
    const std::int64_t generation = table.Digits(5, 5);
    // The last four of the twenty bytes: for "0000000017 00000 n" with a space and a line feed
    // after it, ten digits, a space and five digits are gone, and this holds the space, the letter
    // and the two-byte line end.
    const std::string end{table.At(0), table.At(1), table.At(2), table.At(3)};
    if (end[0] != ' ' || (end[1] != 'n' && end[1] != 'f')
        || (end.substr(2) != " \r" && end.substr(2) != " \n" && end.substr(2) != "\r\n"))
        throw NotSound{};
    table.Skip(4);
    entry.type = end[1] == 'n' ? CrossReferenceEntry::Type::InFile : CrossReferenceEntry::Type::Free;
    entry.offset = offset;
    entry.generation = static_cast<int>(generation);
    return entry;
}

// Entries are gathered here and not added to the map while parsing: a parse that asks for more
// bytes starts over, and Add would take the repeated numbers for duplicates within one section.
struct TableSection {
    Entries entries;
    SyntaxObject trailer;
};

TableSection ParseTable(std::string_view bytes, bool complete)
{
    TableSection section;
    TableBytes table(bytes, complete);
    table.Skip(4);
    table.SkipSpace();
    // Each round reads one subsection: a header of "3 2" is followed by the entries of objects 3
    // and 4.
    while (!table.Starts("trailer")) {
        const std::int64_t first = table.Digits(1, 10);
        if (table.At(0) != ' ')
            throw NotSound{};
        table.Skip(1);
        const std::int64_t count = table.Digits(1, 10);
        while (table.At(0) == ' ')
            table.Skip(1);
        if (table.At(0) == '\r' && table.At(1) == '\n')
            table.Skip(2);
        else if (table.At(0) == '\n' || table.At(0) == '\r')
            table.Skip(1);
        else
            throw NotSound{};
        // Tested before the entries are read, so a false count cannot start a huge loop. A
        // subsection starting at 9,999,999 with one entry just fits.
        if (first + count > MostObjects)
            throw NotSound{};
        for (std::int64_t number = first; number < first + count; ++number)
            section.entries.emplace_back(number, TableEntry(table));
        table.SkipSpace();
    }
    table.Skip(7);
    // Without this look at the next character, a longer word that merely begins with "trailer"
    // would pass.
    const char after = table.At(0);
    if (!IsPdfSpace(after) && after != '<')
        throw NotSound{};
    SyntaxTokens tokens(bytes, table.Position(), complete);
    section.trailer = ParseObject(tokens);
    // Reads one token past the dictionary, because a dictionary followed by "stream" is a stream's
    // and no trailer.
    const Token next = tokens.Next();
    if (!section.trailer.Is(SyntaxObject::Kind::Dictionary) || (next.kind == TokenKind::Word && next.raw == "stream"))
        throw NotSound{};
    return section;
}

// Refuses any other kind of value, null included, so a required key that holds no integer fails
// here.
std::int64_t WholeNumber(const SyntaxObject& value, std::int64_t most)
{
    if (!value.Is(SyntaxObject::Kind::Integer) || value.integer < 0 || value.integer > most)
        throw NotSound{};
    return value.integer;
}

} // namespace

CrossReference::CrossReference(FileBytes& file)
{
    if (file.Read(0, 5) != "%PDF-")
        throw NotSound{};
    std::vector<std::int64_t> visited;
    for (std::int64_t offset = StartOffset(file); offset != 0;) {
        if (static_cast<int>(visited.size()) == MostSections
            || std::find(visited.begin(), visited.end(), offset) != visited.end())
            throw NotSound{};
        visited.push_back(offset);
        // The offset was pushed just before, so the size less one numbers the sections from 0 for
        // the newest.
        offset = ReadSection(file, offset, static_cast<int>(visited.size()) - 1);
    }
    // qpdf keeps a cross-reference stream as the object its header names: that object must be the
    // stream itself, as the table says.
    for (const auto& [id, at] : streams_) {
        // Checked once all sections are in, against the entry that won: a newer section that frees
        // or moves the stream's object number makes the file unsound.
        const CrossReferenceEntry& entry = Entry(id.number);
        if (entry.type != CrossReferenceEntry::Type::InFile || entry.generation != id.generation || entry.offset != at)
            throw NotSound{};
    }
}

// A number outside the map gives the shared absent entry, as does a gap within it, so callers need
// only look at the type.
const CrossReferenceEntry& CrossReference::Entry(int number) const
{
    static const CrossReferenceEntry absent;
    if (number < 0 || static_cast<std::size_t>(number) >= entries_.size())
        return absent;
    return entries_[static_cast<std::size_t>(number)];
}

std::int64_t CrossReference::ReadSection(FileBytes& file, std::int64_t offset, int section)
{
    const std::string head = file.Read(offset, 5);
    // Whatever does not begin with "xref" and white space is tried as a stream object.
    if (head.size() < 5 || head.compare(0, 4, "xref") != 0 || !IsPdfSpace(head[4]))
        return ReadStream(file, offset, section);
    TableSection table = file.ParseAt(
        offset, [](std::string_view bytes, bool complete) { return ParseTable(bytes, complete); },
        std::size_t{256} << 20);
    for (auto& [number, entry] : table.entries) {
        entry.section = section;
        Add(number, entry);
    }
    return TakeTrailer(std::move(table.trailer), section);
}

std::int64_t CrossReference::ReadStream(FileBytes& file, std::int64_t offset, int section)
{
    IndirectObject xref = ReadIndirectObject(file, offset, std::nullopt, {});
    streams_.emplace_back(xref.id, offset);
    const SyntaxObject& dictionary = xref.object;
    if (!xref.isStream || !dictionary.Get("/Type").IsName("/XRef"))
        throw NotSound{};
    const SyntaxObject& widths = dictionary.Get("/W");
    if (!widths.Is(SyntaxObject::Kind::Array) || widths.items.size() != 3)
        throw NotSound{};
    int width[3] = {};
    std::size_t entrySize = 0;
    for (int field = 0; field < 3; ++field) {
        // At most 8 bytes a field, so that each fits the 64-bit value it is gathered in.
        width[field] = static_cast<int>(WholeNumber(widths.items[static_cast<std::size_t>(field)], 8));
        entrySize += static_cast<std::size_t>(width[field]);
    }
    const std::int64_t size = WholeNumber(dictionary.Get("/Size"), MostObjects);
    std::vector<std::int64_t> index;
    if (const SyntaxObject& given = dictionary.Get("/Index"); given.Is(SyntaxObject::Kind::Null)) {
        // Without /Index there is a single run from 0: a /Size of 12 covers objects 0 to 11.
        index = {0, size};
    } else if (given.Is(SyntaxObject::Kind::Array) && !given.items.empty() && given.items.size() % 2 == 0) {
        for (const SyntaxObject& item : given.items)
            index.push_back(WholeNumber(item, MostObjects));
    } else {
        throw NotSound{};
    }
    std::size_t count = 0;
    for (std::size_t at = 0; at < index.size(); at += 2) {
        if (index[at + 1] == 0 || index[at] + index[at + 1] > MostObjects)
            throw NotSound{};
        count += static_cast<std::size_t>(index[at + 1]);
    }
    const std::string data = DecodedStreamData(dictionary, xref.data);
    // The reads below go through a bare pointer with no bound of their own; this exact match keeps
    // them inside the data. Widths of 1, 2 and 1 with 12 entries need 48 bytes. All-zero widths
    // are refused apart, since empty data would match them for any count.
    if (entrySize == 0 || data.size() != entrySize * count)
        throw NotSound{};
    const auto* byte = reinterpret_cast<const unsigned char*>(data.data());
    // Reads a big-endian number and moves the pointer on: the bytes 1 and 2 give 1 * 256 + 2 =
    // 258. A field of width 0 takes no bytes and gives its default.
    const auto field = [&](int which, std::int64_t absent) {
        if (width[which] == 0)
            return absent;
        std::uint64_t value = 0;
        for (int k = 0; k < width[which]; ++k)
            value = (value << 8) | *byte++;
        // An eight-byte value with its top bit set would turn negative in the cast.
        if (value > static_cast<std::uint64_t>(INT64_MAX))
            throw NotSound{};
        return static_cast<std::int64_t>(value);
    };
    Entries entries;
    entries.reserve(count);
    for (std::size_t at = 0; at < index.size(); at += 2)
        for (std::int64_t number = index[at]; number < index[at] + index[at + 1]; ++number) {
            // Three separate statements, because the fields must be read in this order. The third
            // is read for objects in streams too, though not kept there, so that the pointer
            // reaches the next entry.
            const std::int64_t type = field(0, 1);
            const std::int64_t second = field(1, 0);
            const std::int64_t third = field(2, 0);
            CrossReferenceEntry entry;
            entry.section = section;
            if (type == 0) {
                entry.type = CrossReferenceEntry::Type::Free;
            } else if (type == 1 && third <= INT32_MAX) {
                entry.type = CrossReferenceEntry::Type::InFile;
                entry.offset = second;
                entry.generation = static_cast<int>(third);
            } else if (type == 2 && second > 0 && second <= INT32_MAX) {
                entry.type = CrossReferenceEntry::Type::InStream;
                entry.offset = second;
            } else {
                throw NotSound{};
            }
            entries.emplace_back(number, entry);
        }
    for (const auto& [number, entry] : entries)
        Add(number, entry);
    return TakeTrailer(dictionary, section);
}

// Gives the offset of the next older section, or 0 without a /Prev, which ends the constructor's
// loop.
std::int64_t CrossReference::TakeTrailer(SyntaxObject trailer, int section)
{
    if (trailer.Find("/XRefStm") != nullptr)
        throw NotSound{};
    std::int64_t previous = 0;
    if (const SyntaxObject* prev = trailer.Find("/Prev"))
        previous = WholeNumber(*prev, INT64_MAX);
    if (section == 0) {
        // Called for its check alone: the newest trailer must carry a whole, non-negative /Size.
        WholeNumber(trailer.Get("/Size"), INT64_MAX);
        trailer_ = std::move(trailer);
    }
    return previous;
}

void CrossReference::Add(std::int64_t number, CrossReferenceEntry entry)
{
    if (number < 0 || number >= MostObjects)
        throw NotSound{};
    const auto at = static_cast<std::size_t>(number);
    // Numbers skipped by the growth stay absent: adding object 11 to a map of 5 makes it 12 long,
    // with 5 to 10 open for older sections.
    if (at >= entries_.size())
        entries_.resize(at + 1);
    CrossReferenceEntry& held = entries_[at];
    if (held.type != CrossReferenceEntry::Type::Absent) {
        // The entry's section must be set before it comes here, as it tells a duplicate from an
        // older version. If sections 0 and 1 both list object 7, the entry from 0 stays, even one
        // that marks it free; twice in section 1 alone is refused.
        if (held.section == entry.section)
            throw NotSound{};
        return;
    }
    held = entry;
}

} // namespace platform::pdf
