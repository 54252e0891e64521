/*
 * Sorts the drive behind a path into one type by a chain of tests in which the first match wins.
 * The path must exist and its mount be found; then the file-system type decides on network and
 * memory drives, and only after that is the disk looked up in sysfs.
 */
#include "platform/volume/DriveType.h"

#include "platform/volume/BlockDevice.h"
#include "platform/volume/MountTable.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace platform::volume {
namespace {

// Compared as whole strings, so a FUSE file system must be listed with its "fuse." prefix.
constexpr std::array<std::string_view, 19> NetworkFileSystems = {
    "nfs",         "nfs4",  "cifs",      "smb3",        "smbfs",       "ncpfs",      "afs",
    "coda",        "9p",    "ceph",      "glusterfs",   "lustre",      "fuse.sshfs", "fuse.glusterfs",
    "fuse.davfs2", "davfs", "fuse.s3fs", "fuse.rclone", "fuse.cephfs",
};

bool IsOpticalMount(const MountEntry& mount, const std::string& disk)
{
    // The disk name also catches optical drives whose disc carries some other file system.
    return mount.fileSystem == "iso9660" || mount.fileSystem == "udf" || disk.starts_with("sr");
}

} // namespace

bool IsNetworkFileSystem(std::string_view fileSystem)
{
    return std::find(NetworkFileSystems.begin(), NetworkFileSystems.end(), fileSystem) != NetworkFileSystems.end();
}

DriveType GetDriveType(std::string_view path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(std::filesystem::path(path), ec))
        return DriveType::NoRootDir;
    const std::optional<MountEntry> mount = FindMount(path);
    if (!mount)
        return DriveType::Unknown;
    if (IsNetworkFileSystem(mount->fileSystem))
        return DriveType::Remote;
    if (mount->fileSystem == "tmpfs" || mount->fileSystem == "ramfs")
        return DriveType::RamDisk;
    const std::string disk = DiskNameOf(*mount);
    if (IsOpticalMount(*mount, disk))
        return DriveType::CdRom;
    if (IsRemovableDisk(disk))
        return DriveType::Removable;
    // Also the answer for mounts without a block device, such as overlay: their disk name is empty
    // and so not removable.
    return DriveType::Fixed;
}

} // namespace platform::volume
