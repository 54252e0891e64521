// What kind of drive holds a path, in the codes the program reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::volume {

enum class DriveType : std::uint32_t {
    Unknown = 0,   // the mount table can't be read
    NoRootDir = 1, // the path does not exist
    Removable = 2, // sysfs marks the disk removable
    Fixed = 3,
    Remote = 4,  // a network file system
    CdRom = 5,   // optical media
    RamDisk = 6, // tmpfs, ramfs
};

DriveType GetDriveType(std::string_view path);

// Whether a file-system type names a network file system (nfs, cifs, sshfs...).
bool IsNetworkFileSystem(std::string_view fileSystem);

} // namespace platform::volume
