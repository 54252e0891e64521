/*
 * Converts directory entries between their 128 stored bytes and a DirectoryEntry, and compares
 * entry names. Parse keeps a full copy of the bytes in raw, and Serialize starts from that copy
 * and overwrites only the fields it knows, so class id, state bits and times survive a round trip.
 * New entries start from zeroed raw bytes instead.
 */
#include "platform/storage/compound/DirectoryEntry.h"

#include <algorithm>

#include "platform/storage/compound/CompoundHeader.h"
#include "platform/storage/compound/LittleEndian.h"

namespace platform::storage {
namespace {

constexpr std::size_t NameChars = 32;

char16_t Upper(char16_t c)
{
    // Covers ASCII and Latin-1 letters: 0xE9 becomes 0xC9. 0xF7 lies in the range but is the
    // division sign, and 0xFF is left alone because its capital is not 0x20 below it.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

} // namespace

DirectoryEntry DirectoryEntry::Parse(std::span<const std::uint8_t, DirectoryEntryBytes> bytes,
                                     std::uint16_t majorVersion)
{
    DirectoryEntry entry;
    std::copy(bytes.begin(), bytes.end(), entry.raw.begin());
    // The stored length counts bytes and includes the terminator: 10 gives 5 units, four letters
    // and a zero. The cap keeps a larger stored length from reading past the 64-byte name field,
    // and the loop ends early at a zero.
    const std::size_t chars = std::min<std::size_t>(ReadU16(bytes, 64) / 2, NameChars);
    for (std::size_t i = 0; i < chars; ++i) {
        const char16_t c = static_cast<char16_t>(ReadU16(bytes, 2 * i));
        if (c == 0) {
            break;
        }
        entry.name.push_back(c);
    }
    switch (bytes[66]) {
    case 1: entry.type = EntryType::Storage; break;
    case 2: entry.type = EntryType::Stream; break;
    case 5: entry.type = EntryType::Root; break;
    default: entry.type = EntryType::Unused; break;
    }
    entry.color = bytes[67] == 0 ? EntryColor::Red : EntryColor::Black;
    entry.left = ReadU32(bytes, 68);
    entry.right = ReadU32(bytes, 72);
    entry.child = ReadU32(bytes, 76);
    entry.startSector = ReadU32(bytes, 116);
    // Version 3 files may leave junk in the high half of the size.
    entry.size = majorVersion == 3 ? ReadU32(bytes, 120) : ReadU64(bytes, 120);
    return entry;
}

DirectoryEntry DirectoryEntry::NewUnused()
{
    DirectoryEntry entry;
    entry.color = EntryColor::Red;
    // The fields default to 0, which is a valid entry index, so the absent links must be set to
    // NOSTREAM.
    entry.left = entry.right = entry.child = NOSTREAM;
    return entry;
}

DirectoryEntry DirectoryEntry::NewStream(std::u16string_view name)
{
    DirectoryEntry entry = NewUnused();
    // At most 31 units are kept, which leaves room for the terminator; raw is already zero there.
    entry.name = std::u16string(name.substr(0, NameChars - 1));
    entry.type = EntryType::Stream;
    entry.startSector = ENDOFCHAIN;
    for (std::size_t i = 0; i < entry.name.size(); ++i) {
        WriteU16(entry.raw, 2 * i, entry.name[i]);
    }
    // Counts the terminator too: a three-letter name stores 8.
    WriteU16(entry.raw, 64, static_cast<std::uint16_t>(2 * (entry.name.size() + 1)));
    return entry;
}

std::array<std::uint8_t, DirectoryEntryBytes> DirectoryEntry::Serialize(std::uint16_t majorVersion) const
{
    // The name stays as stored: only new entries get theirs, when they are made.
    std::array<std::uint8_t, DirectoryEntryBytes> bytes = raw;
    bytes[66] = static_cast<std::uint8_t>(type);
    bytes[67] = static_cast<std::uint8_t>(color);
    WriteU32(bytes, 68, left);
    WriteU32(bytes, 72, right);
    WriteU32(bytes, 76, child);
    WriteU32(bytes, 116, startSector);
    // A version 3 size is 32 bits; its high half is written as zero, as the format asks.
    WriteU64(bytes, 120, majorVersion == 3 ? static_cast<std::uint32_t>(size) : size);
    return bytes;
}

int CompareEntryNames(std::u16string_view a, std::u16string_view b)
{
    // Length decides before any letter does, so "zz" sorts before "aaa".
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = Upper(a[i]);
        const char16_t y = Upper(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

bool SameEntryName(std::u16string_view a, std::u16string_view b)
{
    return CompareEntryNames(a, b) == 0;
}

} // namespace platform::storage
