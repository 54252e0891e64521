/*
 * Keeps the first full-disk error of a run in the newest living FullDiskWatch. Watches form a
 * stack linked through previous_, so they must end in the reverse order of their making. One mutex
 * guards the stack and the stored errors.
 */
#include "platform/fs/FullDisk.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/statvfs.h>

namespace platform::fs {

namespace {

std::mutex& WatchLock()
{
    static std::mutex lock;
    return lock;
}

FullDiskWatch*& CurrentWatch()
{
    static FullDiskWatch* current = nullptr;
    return current;
}

} // namespace

bool IsFullDiskError(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS;
}

std::string FullDiskCause(int error)
{
    switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EROFS: return "the file system is read-only";
    default: return std::strerror(error);
    }
}

FullDiskWatch::FullDiskWatch()
{
    const std::lock_guard hold(WatchLock());
    previous_ = CurrentWatch();
    CurrentWatch() = this;
}

FullDiskWatch::~FullDiskWatch()
{
    const std::lock_guard hold(WatchLock());
    if (CurrentWatch() == this)
        CurrentWatch() = previous_;
}

int FullDiskWatch::Error() const
{
    const std::lock_guard hold(WatchLock());
    return error_;
}

int CurrentFullDiskError()
{
    const std::lock_guard hold(WatchLock());
    const FullDiskWatch* watch = CurrentWatch();
    return watch ? watch->error_ : 0;
}

void NoteWriteError(int error)
{
    // Other errors return before the lock is taken. A later full-disk error does not replace the
    // first: ENOSPC followed by EROFS stays ENOSPC.
    if (!IsFullDiskError(error))
        return;
    const std::lock_guard hold(WatchLock());
    if (FullDiskWatch* watch = CurrentWatch(); watch && watch->error_ == 0)
        watch->error_ = error;
}

void NoteFailedWriteIn(const std::string& path)
{
    struct statvfs room {};
    // f_bavail leaves out blocks reserved for root, so it can be 0 while f_bfree is not.
    if (::statvfs(path.c_str(), &room) == 0 && room.f_bavail == 0)
        NoteWriteError((room.f_flag & ST_RDONLY) != 0 ? EROFS : ENOSPC);
}

} // namespace platform::fs
