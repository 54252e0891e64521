// The kernel's caches of file contents, names and inodes emptied, so that the next run reads the
// tree from the disk as it does the first time after a boot. Only root may, and only where the
// machine lets it write /proc/sys/vm/drop_caches.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace benchtools {

// Writes dirty pages out first: only clean pages can be dropped. Empty on success, else why not.
inline std::string DropCaches()
{
    ::sync();
    const int file = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    const bool dropped = file >= 0 && ::write(file, "3", 1) == 1;
    const std::string reason = dropped ? std::string() : std::strerror(errno);
    if (file >= 0)
        ::close(file);
    if (dropped)
        return {};
    return "cannot drop the page cache, dentries and inodes (writing /proc/sys/vm/drop_caches: " + reason
        + "): a cold-cache run needs root on a machine that allows it";
}

} // namespace benchtools
