// The mounts of this process, as /proc/self/mountinfo lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::volume {

struct MountEntry {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::string mountPoint;
    std::string options;    // per-mount options (ro, nosuid, ...)
    std::string fileSystem; // ext4, vfat, nfs4, tmpfs, fuse.sshfs, ...
    std::string source;     // /dev/sda1, //server/share, server:/export, tmpfs, ...
};

// Parses the text of a mountinfo file; malformed lines are left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The mounts listed in the mountinfo file; nothing when it can't be read.
std::optional<std::vector<MountEntry>> ReadMountTable();

// The mount that holds an existing path: the one with the longest mount point that contains the
// path's canonical form (the later of two equal ones, which covers the earlier). Nothing when the
// path does not exist or the table can't be read.
std::optional<MountEntry> FindMount(std::string_view path);

// Whether an option word appears in a comma-separated option list.
bool HasOption(std::string_view options, std::string_view word);

} // namespace platform::volume
