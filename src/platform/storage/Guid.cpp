/*
 * Converts a GUID to and from its 16 stored bytes: the three integers are little-endian at offsets
 * 0, 4 and 6, and the eight Data4 bytes follow in unchanged order from offset 8.
 */
#include "platform/storage/Guid.h"

#include "platform/storage/compound/LittleEndian.h"

namespace platform::storage {

GUID GuidFromBytes(std::span<const std::uint8_t, 16> bytes)
{
    GUID guid;
    guid.Data1 = ReadU32(bytes, 0);
    guid.Data2 = ReadU16(bytes, 4);
    guid.Data3 = ReadU16(bytes, 6);
    for (std::size_t i = 0; i < 8; ++i) {
        guid.Data4[i] = bytes[8 + i];
    }
    return guid;
}

std::array<std::uint8_t, 16> GuidToBytes(const GUID& guid)
{
    std::array<std::uint8_t, 16> bytes{};
    WriteU32(bytes, 0, guid.Data1);
    WriteU16(bytes, 4, guid.Data2);
    WriteU16(bytes, 6, guid.Data3);
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[8 + i] = guid.Data4[i];
    }
    return bytes;
}

} // namespace platform::storage
