#include "platform/fs/FileUse.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// A write lease is granted only while no other descriptor has the file open; file systems that
// grant no leases at all leave the answer to the lock test.
bool OpenedByOthers(int fd)
{
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN || errno == EBUSY;
}

} // namespace

bool IsFileHeldElsewhere(std::string_view path)
{
    const std::string p(path);
    const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT && errno != ENOTDIR;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        held = OpenedByOthers(fd);
    ::close(fd); // also drops the lock
    return held;
}

} // namespace platform::fs
