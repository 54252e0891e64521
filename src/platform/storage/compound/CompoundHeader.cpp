/*
 * Turns the 512 header bytes into fields and back. Parse checks the signature first, then the
 * geometry, and fails before reading any sector location if either is wrong. It keeps the bytes in
 * raw, and Serialize writes the changeable fields over a copy of them, so the two must agree on
 * offsets.
 */
#include "platform/storage/compound/CompoundHeader.h"

#include <algorithm>

#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

constexpr std::array<std::uint8_t, 8> Signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// 109 entries of 4 bytes from here end exactly at byte 512.
constexpr std::size_t DifatAt = 76;

} // namespace

CompoundHeader CompoundHeader::Parse(std::span<const std::uint8_t, HeaderBytes> bytes)
{
    if (!std::equal(Signature.begin(), Signature.end(), bytes.begin())) {
        Fail(STG_E_FILEALREADYEXISTS);
    }
    CompoundHeader header;
    std::copy(bytes.begin(), bytes.end(), header.raw.begin());
    header.majorVersion = ReadU16(bytes, 26);
    header.sectorShift = ReadU16(bytes, 30);
    const std::uint16_t byteOrder = ReadU16(bytes, 28);
    const std::uint16_t miniShift = ReadU16(bytes, 32);
    // The shift must match the version: 9 gives 512-byte sectors in version 3, 12 gives 4096 in
    // version 4. Other code divides by sizes derived from it.
    const bool geometryFits =
        (header.majorVersion == 3 && header.sectorShift == 9) || (header.majorVersion == 4 && header.sectorShift == 12);
    header.miniStreamCutoff = ReadU32(bytes, 56);
    if (!geometryFits || byteOrder != 0xFFFE || miniShift != 6 || header.miniStreamCutoff != 4096) {
        Fail(STG_E_INVALIDHEADER);
    }
    header.numDirSectors = ReadU32(bytes, 40);
    header.numFatSectors = ReadU32(bytes, 44);
    header.firstDirSector = ReadU32(bytes, 48);
    header.firstMiniFatSector = ReadU32(bytes, 60);
    header.numMiniFatSectors = ReadU32(bytes, 64);
    header.firstDifatSector = ReadU32(bytes, 68);
    header.numDifatSectors = ReadU32(bytes, 72);
    for (std::size_t i = 0; i < HeaderDifatEntries; ++i) {
        header.difat[i] = ReadU32(bytes, DifatAt + 4 * i);
    }
    return header;
}

std::array<std::uint8_t, HeaderBytes> CompoundHeader::Serialize() const
{
    // Version, shifts and cutoff are not written again, so they land as they were read.
    std::array<std::uint8_t, HeaderBytes> bytes = raw;
    WriteU32(bytes, 40, numDirSectors);
    WriteU32(bytes, 44, numFatSectors);
    WriteU32(bytes, 48, firstDirSector);
    WriteU32(bytes, 60, firstMiniFatSector);
    WriteU32(bytes, 64, numMiniFatSectors);
    WriteU32(bytes, 68, firstDifatSector);
    WriteU32(bytes, 72, numDifatSectors);
    for (std::size_t i = 0; i < HeaderDifatEntries; ++i) {
        WriteU32(bytes, DifatAt + 4 * i, difat[i]);
    }
    return bytes;
}

} // namespace platform::storage
