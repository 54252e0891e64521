// Little-endian fields of the stored formats. Callers check bounds before they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::storage {

// Reads the low byte first: 0x34, 0x12 gives 0x1234. The caller must make sure that at + 1 is
// inside the span.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8)
        | (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

inline std::uint64_t ReadU64(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The low half comes first, so eight bytes from at must be present.
    return static_cast<std::uint64_t>(ReadU32(bytes, at)) | (static_cast<std::uint64_t>(ReadU32(bytes, at + 4)) << 32);
}

inline void WriteU16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    // Shifts by 0, 8, 16 and 24 and keeps the low byte each time: 0x11223344 is stored as 44 33 22
    // 11.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline void WriteU64(std::span<std::uint8_t> bytes, std::size_t at, std::uint64_t value)
{
    WriteU32(bytes, at, static_cast<std::uint32_t>(value));
    WriteU32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Appending forms for the serialisers.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    // Low half first, matching ReadU64.
    PutU32(out, static_cast<std::uint32_t>(value));
    PutU32(out, static_cast<std::uint32_t>(value >> 32));
}

// Pads to a multiple of four counted from the start of out, not from the last value added: 5 bytes
// grow to 8, while 8 or none stay as they are.
inline void PadToFour(std::vector<std::uint8_t>& out)
{
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

} // namespace platform::storage
