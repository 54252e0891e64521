// The code pages of one byte a character, read through a table: a converter of the system's would
// be opened on every thread that reads documents, and kept there. Each table is made once, from
// the system's converter itself, so that every byte reads as that converter reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::storage {

// The converter's name of a code page.
std::string IconvNameOf(std::uint16_t codePage);

// What each byte reads as; NoCharacter for a byte the code page leaves undefined.
using SingleByteTable = std::array<char32_t, 256>;
inline constexpr char32_t NoCharacter = 0xFFFFFFFF;

// The table of a code page whose converter takes each byte alone and as it comes (no byte begins a
// longer sequence or waits for the next, as the Far East code pages and Hebrew and Vietnamese with
// their combining marks do); null for any other, or one the system has no converter for.
const SingleByteTable* SingleByteTableOf(std::uint16_t codePage);

} // namespace platform::storage
