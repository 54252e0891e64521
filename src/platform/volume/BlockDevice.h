// The block device behind a mount, as sysfs and udev describe it.
#pragma once

#include "platform/volume/MountTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::volume {

// The disk (not the partition) holding the mount, e.g. "sda" for a mount of /dev/sda1, "sr0" for an
// optical drive; empty when the mount has no block device (tmpfs, network, overlay...).
std::string DiskNameOf(const MountEntry& mount);

// Whether sysfs marks that disk as removable media.
bool IsRemovableDisk(const std::string& disk);

// The name of the link in /dev/disk/<folder>/ (by-label, by-uuid) that points at the mount's device,
// with udev's \xHH escapes decoded; nothing when there is none.
std::optional<std::string> FindDiskLinkName(const MountEntry& mount, std::string_view folder);

} // namespace platform::volume
