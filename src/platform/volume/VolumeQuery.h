// Volume facts of the file system that holds a path: label, serial number, type, free space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::volume {

// Flags, numbered as the program's reports number them.
inline constexpr std::uint32_t CaseSensitiveSearch = 0x00000001;
inline constexpr std::uint32_t CasePreservedNames = 0x00000002;
inline constexpr std::uint32_t ReadOnlyVolume = 0x00080000;

struct VolumeInformation {
    std::string label;              // from /dev/disk/by-label; empty when the volume has none
    std::string uuid;               // from /dev/disk/by-uuid; empty when the volume has none
    std::uint32_t serialNumber = 0; // the first eight hexadecimal digits of the uuid
    std::uint32_t maxComponentLength = 0;
    std::uint32_t flags = 0;
    std::string fileSystem; // the mount's file-system type
};

// Nothing when the path does not exist or its mount can't be found.
std::optional<VolumeInformation> QueryVolumeInformation(std::string_view path);

struct FreeSpace {
    std::uint64_t availableToCaller = 0;
    std::uint64_t total = 0;
    std::uint64_t totalFree = 0;
};

// From statvfs; nothing (with the last error set) when it fails.
std::optional<FreeSpace> QueryFreeSpace(std::string_view path);

// The serial number a uuid text stands for: its first eight hexadecimal digits ("1234-ABCD" gives
// 0x1234ABCD); 0 when it has fewer.
std::uint32_t SerialFromUuid(std::string_view uuid);

} // namespace platform::volume
