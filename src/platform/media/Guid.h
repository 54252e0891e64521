#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::media {

// A GUID as ASF files store it: the first three fields little-endian.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    friend bool operator==(const Guid&, const Guid&) = default;

    // The registry form, "{F8699E40-5B4D-11CF-A8FD-00805F5C442B}".
    std::string ToString() const;
};

constexpr Guid MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, std::array<uint8_t, 8> d4)
{
    Guid g;
    for (int i = 0; i < 4; ++i)
        g.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(d1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        g.bytes[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(d2 >> (8 * i));
        g.bytes[static_cast<size_t>(6 + i)] = static_cast<uint8_t>(d3 >> (8 * i));
    }
    for (size_t i = 0; i < 8; ++i)
        g.bytes[8 + i] = d4[i];
    return g;
}

} // namespace platform::media
