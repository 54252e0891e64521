// The header of a compound file (versions 3 and 4): geometry, where the FAT, directory and
// mini FAT start, and the first 109 entries of the DIFAT.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::storage {

inline constexpr std::uint32_t MAXREGSECT = 0xFFFFFFFA;
inline constexpr std::uint32_t DIFSECT = 0xFFFFFFFC;
inline constexpr std::uint32_t FATSECT = 0xFFFFFFFD;
inline constexpr std::uint32_t ENDOFCHAIN = 0xFFFFFFFE;
inline constexpr std::uint32_t FREESECT = 0xFFFFFFFF;
inline constexpr std::uint32_t NOSTREAM = 0xFFFFFFFF;

inline constexpr std::size_t HeaderBytes = 512;
inline constexpr std::size_t HeaderDifatEntries = 109;
inline constexpr std::uint32_t MiniSectorSize = 64;

struct CompoundHeader {
    // Throws STG_E_FILEALREADYEXISTS for bytes that are no compound file at all (the code the
    // original platform gives for an ordinary file) and STG_E_INVALIDHEADER for a damaged header.
    static CompoundHeader Parse(std::span<const std::uint8_t, HeaderBytes> bytes);
    std::array<std::uint8_t, HeaderBytes> Serialize() const;

    std::uint32_t SectorSize() const { return 1u << sectorShift; }
    std::uint32_t EntriesPerSector() const { return SectorSize() / 4; }

    std::uint16_t majorVersion = 3;
    std::uint16_t sectorShift = 9;
    std::uint32_t numDirSectors = 0;
    std::uint32_t numFatSectors = 0;
    std::uint32_t firstDirSector = ENDOFCHAIN;
    std::uint32_t miniStreamCutoff = 4096;
    std::uint32_t firstMiniFatSector = ENDOFCHAIN;
    std::uint32_t numMiniFatSectors = 0;
    std::uint32_t firstDifatSector = ENDOFCHAIN;
    std::uint32_t numDifatSectors = 0;
    std::array<std::uint32_t, HeaderDifatEntries> difat{};
    std::array<std::uint8_t, HeaderBytes> raw{}; // fields this layer does not change stay as read
};

} // namespace platform::storage
