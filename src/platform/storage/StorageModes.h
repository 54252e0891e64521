// Access and sharing modes of StgOpenStorage and the property-set calls, with their standard values.
#pragma once

#include <cstdint>

namespace platform::storage {

inline constexpr std::uint32_t STGM_READ = 0x0;
inline constexpr std::uint32_t STGM_WRITE = 0x1;
inline constexpr std::uint32_t STGM_READWRITE = 0x2;
inline constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x40;
inline constexpr std::uint32_t STGM_SHARE_DENY_READ = 0x30;
inline constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr std::uint32_t STGM_DIRECT = 0x0;
inline constexpr std::uint32_t STGM_CREATE = 0x1000;
inline constexpr std::uint32_t STGM_TRANSACTED = 0x10000;
inline constexpr std::uint32_t STGM_DELETEONRELEASE = 0x4000000;

// Flags of IPropertySetStorage::Create. Either way a new set keeps its strings in UTF-8 (code
// page 65001); a non-simple set is not made.
inline constexpr std::uint32_t PROPSETFLAG_DEFAULT = 0x0;
inline constexpr std::uint32_t PROPSETFLAG_NONSIMPLE = 0x1;
inline constexpr std::uint32_t PROPSETFLAG_ANSI = 0x2;

} // namespace platform::storage
