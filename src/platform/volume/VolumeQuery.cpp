/*
 * Describes the file system that holds a path from two sources: the mount table and disk links
 * give label, uuid, type and flags, and statvfs gives name length and sizes. Without a mount the
 * volume query gives nothing, while a missing link or a failed statvfs there just leaves its field
 * empty or zero.
 */
#include "platform/volume/VolumeQuery.h"

#include "platform/error/LastError.h"
#include "platform/volume/BlockDevice.h"
#include "platform/volume/MountTable.h"
#include "platform/text/HexDigit.h"

#include <sys/statvfs.h>

namespace platform::volume {
namespace {

// File systems that fold the case of names when they look them up.
bool FoldsCase(std::string_view fileSystem)
{
    return fileSystem == "vfat" || fileSystem == "msdos" || fileSystem == "exfat" || fileSystem == "ntfs"
        || fileSystem == "ntfs3" || fileSystem == "iso9660" || fileSystem == "udf";
}

std::uint32_t FlagsOf(const MountEntry& mount)
{
    std::uint32_t flags = CasePreservedNames;
    if (!FoldsCase(mount.fileSystem))
        flags |= CaseSensitiveSearch;
    if (HasOption(mount.options, "ro"))
        flags |= ReadOnlyVolume;
    return flags;
}

} // namespace

std::uint32_t SerialFromUuid(std::string_view uuid)
{
    std::uint32_t serial = 0;
    int digits = 0;
    for (const char c : uuid) {
        // Eight digits fill the 32 bits; a ninth would push the first one out.
        if (digits == 8)
            break;
        const int value = text::HexDigitValue(c);
        // Dashes and other characters that are no hexadecimal digit are passed over without
        // counting.
        if (value < 0)
            continue;
        serial = serial * 16 + static_cast<std::uint32_t>(value);
        ++digits;
    }
    return digits == 8 ? serial : 0;
}

std::optional<VolumeInformation> QueryVolumeInformation(std::string_view path)
{
    const std::optional<MountEntry> mount = FindMount(path);
    if (!mount)
        return std::nullopt;
    VolumeInformation info;
    info.label = FindDiskLinkName(*mount, "by-label").value_or("");
    info.uuid = FindDiskLinkName(*mount, "by-uuid").value_or("");
    info.serialNumber = SerialFromUuid(info.uuid);
    info.flags = FlagsOf(*mount);
    info.fileSystem = mount->fileSystem;
    struct statvfs st {};
    if (::statvfs(std::string(path).c_str(), &st) == 0)
        info.maxComponentLength = static_cast<std::uint32_t>(st.f_namemax);
    return info;
}

std::optional<FreeSpace> QueryFreeSpace(std::string_view path)
{
    struct statvfs st {};
    if (::statvfs(std::string(path).c_str(), &st) != 0) {
        error::SetLastErrorFromErrno();
        return std::nullopt;
    }
    // The block counts are in units of f_frsize; f_bsize stands in when that is zero. With a unit
    // of 4096, 1000 blocks make 4,096,000 bytes.
    const std::uint64_t unit = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    return FreeSpace{st.f_bavail * unit, st.f_blocks * unit, st.f_bfree * unit};
}

} // namespace platform::volume
