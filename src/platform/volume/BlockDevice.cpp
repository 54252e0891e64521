/*
 * Finds the disk and the udev link names that belong to a mount. The mount's device number or
 * source leads to a folder in sysfs, whose resolved path gives the disk name, and that name in
 * turn leads to the removable flag. Link names are found the other way round, by resolving the
 * links of a folder until one reaches the mount's device. Failed look-ups end as an empty name,
 * false or nothing.
 */
#include "platform/volume/BlockDevice.h"

#include "platform/volume/SystemFiles.h"
#include "platform/text/HexDigit.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform::volume {
namespace {

using text::HexDigitValue;

namespace stdfs = std::filesystem;

// Resolves links and needs an existing path; a failure is reported as nothing, not thrown.
std::optional<stdfs::path> Canonical(const stdfs::path& path)
{
    std::error_code ec;
    stdfs::path out = stdfs::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return out;
}

// sysfs names a device by major:minor; a mount whose device number is anonymous (btrfs, for one)
// is found through the device node of its source instead.
std::optional<stdfs::path> SysfsDeviceFolder(const MountEntry& mount)
{
    const stdfs::path sys = CurrentSystemFiles().sysRoot;
    const std::string number = std::to_string(mount.major) + ":" + std::to_string(mount.minor);
    if (mount.major != 0)
        if (std::optional<stdfs::path> folder = Canonical(sys / "dev" / "block" / number))
            return folder;
    // Sources such as "tmpfs" or "server:/export" name no device node.
    if (!mount.source.starts_with("/dev/"))
        return std::nullopt;
    const std::optional<stdfs::path> node = Canonical(mount.source);
    if (!node)
        return std::nullopt;
    // Uses the name of the resolved node, since a link such as one in /dev/mapper may be called
    // something other than the kernel's device.
    return Canonical(sys / "class" / "block" / node->filename());
}

// udev writes blanks, slashes and other unsafe bytes of a label as \xHH.
std::string DecodeLinkName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Needs the backslash and three more characters; anything short of a full escape is copied
        // as it stands. "\x20" gives 2 * 16 + 0 = 32, a blank.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexDigitValue(name[i + 2]) >= 0
            && HexDigitValue(name[i + 3]) >= 0) {
            out += static_cast<char>(HexDigitValue(name[i + 2]) * 16 + HexDigitValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool PointsAtMountDevice(const stdfs::path& link, const MountEntry& mount)
{
    const std::optional<stdfs::path> target = Canonical(link);
    if (!target)
        return false;
    if (mount.source.starts_with("/"))
        if (const std::optional<stdfs::path> source = Canonical(mount.source); source && *source == *target)
            return true;
    struct stat st {};
    // The device number in st_rdev identifies a disk only for a block node, so the node type is
    // tested first.
    return mount.major != 0 && ::stat(target->c_str(), &st) == 0 && S_ISBLK(st.st_mode)
        && st.st_rdev == makedev(mount.major, mount.minor);
}

} // namespace

std::string DiskNameOf(const MountEntry& mount)
{
    std::optional<stdfs::path> folder = SysfsDeviceFolder(mount);
    if (!folder)
        return {};
    std::error_code ec;
    // A partition's folder lies inside its disk's folder, so .../sda/sda1 leads to sda. This
    // relies on the path being resolved already: the parent of a link in class/block would be
    // "block".
    if (stdfs::exists(*folder / "partition", ec))
        folder = folder->parent_path();
    return folder->filename().string();
}

bool IsRemovableDisk(const std::string& disk)
{
    if (disk.empty())
        return false;
    std::ifstream in(stdfs::path(CurrentSystemFiles().sysRoot) / "block" / disk / "removable");
    char flag = '0';
    // A missing or empty flag file makes the read fail, which counts as not removable.
    return in >> flag && flag == '1';
}

std::optional<std::string> FindDiskLinkName(const MountEntry& mount, std::string_view folder)
{
    std::error_code ec;
    stdfs::directory_iterator it(stdfs::path(CurrentSystemFiles().diskLinks) / folder, ec);
    if (ec)
        return std::nullopt;
    for (const stdfs::directory_entry& entry : it) {
        if (PointsAtMountDevice(entry.path(), mount))
            return DecodeLinkName(entry.path().filename().string());
    }
    return std::nullopt;
}

} // namespace platform::volume
