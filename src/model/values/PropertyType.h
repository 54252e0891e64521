// The value type codes of attributes, each a single bit; the same codes form the type column of
// the attribute catalogue and of the export fields.
#pragma once

#include <cstdint>

namespace PropertyType {
inline constexpr uint32_t None = 1;
inline constexpr uint32_t Int = 2;
inline constexpr uint32_t Long = 4;
inline constexpr uint32_t ULong = 8;
inline constexpr uint32_t Int64 = 16;
inline constexpr uint32_t Double = 32;
inline constexpr uint32_t Number = 64;
inline constexpr uint32_t Text = 128;
inline constexpr uint32_t YesNo = 256;
inline constexpr uint32_t Date = 512;
inline constexpr uint32_t Time = 1024;
inline constexpr uint32_t List = 2048;
inline constexpr uint32_t DateList = 4096;
inline constexpr uint32_t DateRange = 0x4000;
} // namespace PropertyType
