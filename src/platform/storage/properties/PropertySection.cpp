/*
 * Parses one section of a property-set stream, answers for its values and names, takes edits and
 * lays the section out again. Parsed properties stay as ranges of the shared stream, while written
 * ones own their bytes; Stored hides the difference from the rest. Parsing has to settle the code
 * page before the dictionary, since names are decoded with it. Edits set changed_, and Serialize
 * rebuilds the section only then. Damage found in the values stops edits but not reads.
 */
#include "platform/storage/properties/PropertySection.h"

#include <algorithm>

#include "platform/storage/properties/CodePage.h"
#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/properties/PropertyValueCodec.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// The header is the section's size and its property count, four bytes each; a table entry is an id
// and an offset from the section's start, also four bytes each.
constexpr std::size_t SectionHeaderSize = 8;
constexpr std::size_t TableEntrySize = 8;
constexpr std::size_t MissingTailBytes = 4;

// Only ASCII letters are folded, so "Title" matches "TITLE" but "é" does not match "É".
char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}

bool EqualNames(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

std::span<const std::uint8_t> Take(std::span<const std::uint8_t> bytes, std::size_t at, std::uint64_t count)
{
    // The position is tested first, so the subtraction cannot wrap; comparing against what is left
    // also avoids a sum that could overflow.
    if (at > bytes.size() || count > bytes.size() - at) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    return bytes.subspan(at, static_cast<std::size_t>(count));
}

// The stored value of each table entry runs to the next value's offset or the section's end.
std::vector<std::size_t> ExtentEnds(const std::vector<std::uint32_t>& offsets, std::size_t size)
{
    std::vector<std::uint32_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> ends;
    for (std::uint32_t offset : offsets) {
        // The table need not be in offset order: offsets 24, 40, 32 in a section of 48 bytes end
        // at 32, 48, 40. The strict bound makes entries that share an offset share an end too,
        // rather than get a length of nought.
        auto next = std::upper_bound(sorted.begin(), sorted.end(), offset);
        ends.push_back(next == sorted.end() ? size : *next);
    }
    return ends;
}

} // namespace

// The start must not lie beyond the end of the stream, as subspan requires. Ranges kept in the
// section count from the stream's start, not the section's.
PropertySection PropertySection::Parse(const FMTID& fmtid, std::shared_ptr<const StreamBytes> stream, std::size_t start)
{
    const auto bytes = stream->View().subspan(start);
    PropertySection section;
    section.fmtid_ = fmtid;
    // A section that holds no property, written with a size of nought or with no bytes at all at
    // the stream's end, is an empty section: the other sections of its stream still read.
    if (bytes.size() < SectionHeaderSize || ReadU32(bytes, 4) == 0) {
        if (bytes.size() >= SectionHeaderSize && ReadU32(bytes, 0) > bytes.size()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        // No code page property is added here, so the Latin-1 page is an assumption and
        // StatedCodePage still gives nothing.
        section.codePage_ = CP_WINDOWS_LATIN1;
        section.changed_ = true; // written back in the standard form
        return section;
    }
    const auto head = Take(bytes, 0, SectionHeaderSize);
    const std::uint32_t count = ReadU32(head, 4);
    // Some writers count four bytes in the last section's size that the stream does not have:
    // the section holds what the stream has of it. A size further off is no such slip.
    const std::uint32_t statedSize = ReadU32(head, 0);
    if (statedSize > bytes.size() && statedSize - bytes.size() > MissingTailBytes) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    // With 96 bytes left, a stated size of 100 is cut to 96, while 101 was refused above. A
    // smaller stated size leaves the bytes after it out of the section.
    const auto body = bytes.first(std::min<std::size_t>(statedSize, bytes.size()));
    const std::size_t size = body.size();
    // Worked out in 64 bits, so a huge count fails in Take instead of wrapping. Two properties
    // give 8 + 2 * 8 = 24.
    const std::uint64_t tableEnd = SectionHeaderSize + std::uint64_t{count} * TableEntrySize;
    const auto table = Take(body, SectionHeaderSize, tableEnd - SectionHeaderSize);
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = ReadU32(table, i * TableEntrySize + 4);
        // An offset may not point into the table or at the end, so each value has at least one
        // byte.
        if (offset < tableEnd || offset >= size) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        offsets.push_back(offset);
    }
    const auto ends = ExtentEnds(offsets, size);
    section.properties_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // For a section at 48, a value at offset 24 that ends at 32 is kept as position 72 and
        // size 8.
        section.properties_.push_back(
            {ReadU32(table, i * TableEntrySize), {}, start + offsets[i], ends[i] - offsets[i], true});
    }
    section.original_ = body;
    section.stream_ = std::move(stream);
    // Stored looks into stream_, so these steps must follow the line that sets it.
    section.ReadCodePage();
    section.ReadDictionary();
    section.damaged_ = !section.AllValuesDecode();
    return section;
}

PropertySection PropertySection::Empty(const FMTID& fmtid, std::uint16_t codePage)
{
    PropertySection section;
    section.fmtid_ = fmtid;
    section.codePage_ = codePage;
    // There are no original bytes to give back, so Serialize must build the section.
    section.changed_ = true;
    section.properties_.push_back(
        {PID_CODEPAGE, *EncodePropertyValue(PROPVARIANT::I2(static_cast<std::int16_t>(codePage)), codePage)});
    return section;
}

// The code page is a 16-bit value stored signed (65001 reads as -535); a section without one, or
// with one of another type, is taken as Windows Latin-1.
void PropertySection::ReadCodePage()
{
    codePage_ = CP_WINDOWS_LATIN1;
    if (const Property* property = Find(PID_CODEPAGE)) {
        if (auto value = DecodePropertyValue(Stored(*property), 0).GetI2()) {
            codePage_ = static_cast<std::uint16_t>(*value);
        }
    }
}

// Some writers pad each name of an 8-bit dictionary to four bytes as a Unicode one is padded;
// a dictionary that reads neither way leaves the section without names, not without values.
void PropertySection::ReadDictionary()
{
    const Property* property = Find(PID_DICTIONARY);
    if (!property) {
        return;
    }
    const bool wide = codePage_ == CP_WINUNICODE;
    // The usual layout is tried first: padded for Unicode, packed for 8-bit. The wrong one shows
    // itself by a failure in ReadDictionaryEntries, and names_ is cleared each time so that no
    // half-read names remain.
    for (bool padded : {wide, !wide}) {
        try {
            names_.clear();
            ReadDictionaryEntries(Stored(*property), padded);
            return;
        } catch (const StorageFailure&) {
        }
    }
    names_.clear();
    // Makes AddName refuse, since a dictionary rebuilt from the empty names_ would wipe out the
    // names that could not be read.
    dictionaryUnread_ = true;
}

void PropertySection::ReadDictionaryEntries(std::span<const std::uint8_t> bytes, bool padded)
{
    const std::uint32_t count = ReadU32(Take(bytes, 0, 4), 0);
    const bool wide = codePage_ == CP_WINUNICODE;
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto head = Take(bytes, at, 8);
        const std::uint32_t length = ReadU32(head, 4);
        // The length counts characters with the terminator, and a Unicode one takes two bytes
        // each; the product is 64-bit so that it cannot wrap.
        const std::uint64_t nameBytes = wide ? 2 * std::uint64_t{length} : length;
        const auto stored = Take(bytes, at + 8, nameBytes);
        // Every name ends in its terminator; one that does not was read at the wrong place.
        if (stored.empty() || stored.back() != 0) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        at += 8 + stored.size();
        if (padded) {
            // A name of 6 bytes is followed by 2 of padding, one of 8 by none. Padding that runs
            // past the end matters only if another entry follows, and Take then refuses it.
            at += (4 - stored.size() % 4) % 4;
        }
        std::span<const std::uint8_t> chars = stored;
        while (!chars.empty() && chars.back() == 0) {
            chars = chars.first(chars.size() - 1);
        }
        if (wide && chars.size() % 2 != 0) {
            // Trimming zero bytes can take the high half of the last character: 41 00 00 00 is cut
            // to 41, and one byte is put back to give 41 00.
            chars = stored.first(chars.size() + 1);
        }
        const auto utf16 = Utf8ToUtf16(DecodeCodePage(chars, codePage_));
        // The stored bytes are kept beside the text, so a rebuilt dictionary repeats old names
        // exactly, even one whose text could not be converted and is empty here.
        names_.push_back(
            {ReadU32(head, 0), utf16.value_or(u""), std::vector<std::uint8_t>(stored.begin(), stored.end())});
    }
}

std::span<const std::uint8_t> PropertySection::Stored(const Property& property) const
{
    if (property.read) {
        return stream_->View().subspan(property.at, property.size);
    }
    return property.written;
}

const PropertySection::Property* PropertySection::Find(PROPID id) const
{
    // When an id occurs twice, the first entry counts. Write picks its entry in the same way.
    auto it = std::find_if(properties_.begin(), properties_.end(), [id](const Property& p) { return p.id == id; });
    return it == properties_.end() ? nullptr : &*it;
}

std::optional<PROPVARIANT> PropertySection::Read(PROPID id) const
{
    // The dictionary has no type tag in front, so it cannot be decoded as a value.
    if (id == PID_DICTIONARY) {
        return std::nullopt;
    }
    const Property* property = Find(id);
    if (!property) {
        return std::nullopt;
    }
    return DecodePropertyValue(Stored(*property), codePage_);
}

std::vector<std::uint8_t> PropertySection::StoredBytes(PROPID id) const
{
    const Property* property = Find(id);
    if (!property) {
        return {};
    }
    const auto stored = Stored(*property);
    return {stored.begin(), stored.end()};
}

std::vector<PROPID> PropertySection::Ids() const
{
    std::vector<PROPID> ids;
    for (const Property& p : properties_) {
        // Keeps table order and lists a repeated id once, in line with Find.
        if (std::find(ids.begin(), ids.end(), p.id) == ids.end()) {
            ids.push_back(p.id);
        }
    }
    return ids;
}

std::optional<PROPID> PropertySection::FindName(std::u16string_view name) const
{
    for (const Name& entry : names_) {
        if (EqualNames(entry.text, name)) {
            return entry.id;
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> PropertySection::NameOf(PROPID id) const
{
    for (const Name& entry : names_) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return std::nullopt;
}

PROPID PropertySection::FreeId(PROPID first) const
{
    PROPID id = first;
    auto used = [this](PROPID candidate) {
        // An id may have a name but no property. It counts as taken, or the new property would
        // come under the old name as well.
        return Find(candidate) != nullptr
            || std::any_of(names_.begin(), names_.end(), [candidate](const Name& n) { return n.id == candidate; });
    };
    while (used(id) && id < PID_FIRST_RESERVED) {
        ++id;
    }
    // When no id is free this is PID_FIRST_RESERVED or above, which the caller must check for, as
    // WriteOne does.
    return id;
}

bool PropertySection::AllValuesDecode() const
{
    for (const Property& property : properties_) {
        // The dictionary is not a typed value, so the check does not apply to it.
        if (property.id == PID_DICTIONARY) {
            continue;
        }
        if (!PropertyValueFits(Stored(property))) {
            return false;
        }
    }
    return true;
}

bool PropertySection::HasNonAsciiEightBitText() const
{
    const auto nonAscii = [](std::span<const std::uint8_t> bytes) {
        return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= 0x80; });
    };
    for (const Property& property : properties_) {
        const auto stored = Stored(property);
        if (stored.size() >= 2 && ReadU16(stored, 0) == VT_LPSTR && nonAscii(stored)) {
            return true;
        }
    }
    // Names are judged by their stored bytes, as they are written in the section's code page too.
    return std::any_of(names_.begin(), names_.end(), [&](const Name& name) { return nonAscii(name.stored); });
}

bool PropertySection::HasCodePageProperty() const
{
    return Find(PID_CODEPAGE) != nullptr;
}

std::optional<std::uint16_t> PropertySection::StatedCodePage() const
{
    // Without the property, codePage_ is only the assumed Latin-1. Giving nothing lets
    // NewSetCodePage fall back to its own default.
    return HasCodePageProperty() ? std::optional(codePage_) : std::nullopt;
}

// A section without a code page is read as Windows Latin-1, but other readers take its 8-bit
// bytes as they please: before it holds anything beyond ASCII it says it is Latin-1. When it
// already holds such bytes, saying so could change how they read elsewhere, so it stays silent.
bool PropertySection::MayHoldEightBit(std::string_view utf8)
{
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || HasCodePageProperty()) {
        return true;
    }
    // Tested before anything is changed, so a refusal leaves the section as it was. Write then
    // turns to a Unicode string, while AddName gives up.
    if (HasNonAsciiEightBitText() || !EncodeCodePage(utf8, CP_WINDOWS_LATIN1)) {
        return false;
    }
    auto stored = *EncodePropertyValue(PROPVARIANT::I2(static_cast<std::int16_t>(CP_WINDOWS_LATIN1)), 0);
    // The new property goes behind a leading dictionary, which keeps its first place. The
    // insertion invalidates iterators into properties_, so callers look up their entry only after
    // this call.
    const bool dictionaryFirst = !properties_.empty() && properties_.front().id == PID_DICTIONARY;
    properties_.insert(properties_.begin() + (dictionaryFirst ? 1 : 0), Property{PID_CODEPAGE, std::move(stored)});
    codePage_ = CP_WINDOWS_LATIN1;
    changed_ = true;
    return true;
}

StatusCode PropertySection::Write(PROPID id, const PROPVARIANT& value)
{
    // The dictionary and code page are kept by this class itself: a new code page set from outside
    // would change how the 8-bit text already stored is read.
    if (id == PID_DICTIONARY || id == PID_CODEPAGE || id >= PID_FIRST_RESERVED || !IsWritableType(value.vt())) {
        return STG_E_INVALIDPARAMETER;
    }
    // A section whose values overlap or run past one another cannot be laid out again without
    // changing what other readers take from it.
    if (damaged_) {
        return STG_E_DOCFILECORRUPT;
    }
    std::optional<std::vector<std::uint8_t>> stored;
    if (!value.GetLPSTR() || MayHoldEightBit(*value.GetLPSTR())) {
        stored = EncodePropertyValue(value, codePage_);
    }
    if (!stored && value.GetLPSTR()) {
        // A text the 8-bit code page cannot hold is kept whole as a Unicode string.
        if (auto wide = Utf8ToUtf16(*value.GetLPSTR())) {
            // For example, Greek text for a Latin-1 section is stored as VT_LPWSTR, and that is
            // the type it reads back with.
            stored = EncodePropertyValue(PROPVARIANT::LPWSTR(*wide), codePage_);
        }
    }
    if (!stored) {
        return STG_E_INVALIDPARAMETER;
    }
    // An existing entry is replaced whole at its place in the table, so it no longer points into
    // the stream; a new one goes at the end.
    auto it = std::find_if(properties_.begin(), properties_.end(), [id](const Property& p) { return p.id == id; });
    if (it == properties_.end()) {
        properties_.push_back({id, std::move(*stored)});
    } else {
        *it = Property{id, std::move(*stored)};
    }
    changed_ = true;
    return S_OK;
}

std::optional<std::vector<std::uint8_t>> PropertySection::EncodeName(std::u16string_view name) const
{
    std::optional<std::vector<std::uint8_t>> stored = EncodeCodePage(Utf16ToUtf8(name), codePage_);
    if (stored) {
        // The terminator is part of the stored name, and ReadDictionaryEntries insists on it. "Ab"
        // takes 3 bytes in Latin-1 and 6 in UTF-16.
        stored->resize(stored->size() + (codePage_ == CP_WINUNICODE ? 2 : 1), 0);
    }
    return stored;
}

// Does not look for a name already there: the caller must have tried FindName first, as WriteOne
// does, and must pass a free id.
StatusCode PropertySection::AddName(PROPID id, std::u16string_view name)
{
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos || dictionaryUnread_ || damaged_) {
        return STG_E_INVALIDNAME;
    }
    // Comes before EncodeName because it may add the code page property that the name is then
    // encoded under.
    if (!MayHoldEightBit(Utf16ToUtf8(name))) {
        return STG_E_INVALIDNAME;
    }
    auto stored = EncodeName(name);
    if (!stored) {
        return STG_E_INVALIDNAME;
    }
    // The name must be in the list before EncodeDictionary runs, which builds the whole dictionary
    // from it.
    names_.push_back({id, std::u16string(name), std::move(*stored)});
    auto dictionary =
        std::find_if(properties_.begin(), properties_.end(), [](const Property& p) { return p.id == PID_DICTIONARY; });
    if (dictionary == properties_.end()) {
        properties_.insert(properties_.begin(), {PID_DICTIONARY, {}});
        // The insertion made the old iterator invalid, so it is taken afresh.
        dictionary = properties_.begin();
    }
    *dictionary = Property{PID_DICTIONARY, EncodeDictionary()};
    changed_ = true;
    return S_OK;
}

std::vector<std::uint8_t> PropertySection::EncodeDictionary() const
{
    const bool wide = codePage_ == CP_WINUNICODE;
    std::vector<std::uint8_t> out;
    PutU32(out, static_cast<std::uint32_t>(names_.size()));
    for (const Name& entry : names_) {
        PutU32(out, entry.id);
        // Counted in characters for Unicode and bytes otherwise, terminator included: "Ab" gives 3
        // either way.
        PutU32(out, static_cast<std::uint32_t>(wide ? entry.stored.size() / 2 : entry.stored.size()));
        out.insert(out.end(), entry.stored.begin(), entry.stored.end());
        if (wide) {
            // Only Unicode names are padded one by one. 8-bit names are packed, even if they were
            // read from a padded dictionary, and just the end is padded.
            PadToFour(out);
        }
    }
    PadToFour(out);
    return out;
}

std::vector<std::uint8_t> PropertySection::Serialize() const
{
    if (!changed_) {
        // An unchanged section is given back byte for byte, with whatever order and gaps it had.
        return {original_.begin(), original_.end()};
    }
    std::vector<std::uint8_t> out;
    // Holds the place of the section's size, which is known only at the end.
    PutU32(out, 0);
    PutU32(out, static_cast<std::uint32_t>(properties_.size()));
    std::vector<std::uint8_t> values;
    const std::size_t valuesAt = SectionHeaderSize + properties_.size() * TableEntrySize;
    for (const Property& property : properties_) {
        PutU32(out, property.id);
        // Offsets count from the section's start. With two properties the values begin at 24; a
        // first value of 6 bytes is padded to 8, so the second is at 32.
        PutU32(out, static_cast<std::uint32_t>(valuesAt + values.size()));
        const auto stored = Stored(property);
        values.insert(values.end(), stored.begin(), stored.end());
        // Padding after each value keeps the next offset a multiple of four, since valuesAt is one
        // already.
        PadToFour(values);
    }
    out.insert(out.end(), values.begin(), values.end());
    // The size covers header, table and padded values.
    WriteU32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

} // namespace platform::storage
