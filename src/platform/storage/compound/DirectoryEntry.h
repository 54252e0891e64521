// One 128-byte entry of a compound file's directory: a storage, a stream or the root.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::storage {

inline constexpr std::size_t DirectoryEntryBytes = 128;

enum class EntryType : std::uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };
enum class EntryColor : std::uint8_t { Red = 0, Black = 1 };

struct DirectoryEntry {
    static DirectoryEntry Parse(std::span<const std::uint8_t, DirectoryEntryBytes> bytes, std::uint16_t majorVersion);
    // A stream entry of this name, empty and unlinked.
    static DirectoryEntry NewStream(std::u16string_view name);
    static DirectoryEntry NewUnused();
    std::array<std::uint8_t, DirectoryEntryBytes> Serialize(std::uint16_t majorVersion) const;

    bool InUse() const { return type != EntryType::Unused; }

    std::u16string name;
    EntryType type = EntryType::Unused;
    EntryColor color = EntryColor::Black;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t child = 0;
    std::uint32_t startSector = 0;
    std::uint64_t size = 0;
    std::array<std::uint8_t, DirectoryEntryBytes> raw{}; // class id, state bits, times as stored
};

// The order in which a storage keeps its children: shorter names first, then by the names'
// upper-case letters.
int CompareEntryNames(std::u16string_view a, std::u16string_view b);
bool SameEntryName(std::u16string_view a, std::u16string_view b);

} // namespace platform::storage
