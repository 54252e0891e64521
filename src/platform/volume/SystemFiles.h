// Where the kernel and udev tell us about mounts and disks. Tests point these at a fake tree.
#pragma once

#include <string>

namespace platform::volume {

struct SystemFiles {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysRoot = "/sys";        // holds block/<disk>/removable and dev/block/<major>:<minor>
    std::string diskLinks = "/dev/disk"; // holds by-label/ and by-uuid/
};

const SystemFiles& CurrentSystemFiles();

// Installs other locations and returns the previous ones.
SystemFiles ReplaceSystemFiles(SystemFiles files);

} // namespace platform::volume
