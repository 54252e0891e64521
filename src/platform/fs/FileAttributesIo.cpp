/*
 * Reads and writes file attributes through stat, chmod, utimensat and statx, and maps failures to
 * FileIoStatus. The calls that take a path follow symbolic links, so the target's attributes are
 * meant, while the hidden test looks at the name as given. SetModifyTime and SetAccessTime share
 * SetTimes, each leaving the other time alone.
 */
#include "platform/fs/FileAttributesIo.h"
#include "platform/fs/Descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Path.h"

namespace platform::fs {
namespace {

// Has to be called right after the failed call, while errno is still its own. ENOTDIR counts as
// missing because a parent in the path is not a folder.
FileIoStatus StatusOfErrno()
{
    return errno == ENOENT || errno == ENOTDIR ? FileIoStatus::Missing : FileIoStatus::AccessFailed;
}

std::timespec FromStatx(const struct statx_timestamp& t)
{
    return {static_cast<std::time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)};
}

FileIoStatus SetTimes(std::string_view path, const std::timespec& access, const std::timespec& modify)
{
    const std::string name(path);
    struct stat info {};
    // The stat serves only to tell a missing file apart; a failure of utimensat itself is reported
    // as AccessFailed.
    if (::stat(name.c_str(), &info) != 0)
        return StatusOfErrno();
    const std::timespec times[2] = {access, modify};
    return ::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0 ? FileIoStatus::Ok : FileIoStatus::AccessFailed;
}

std::string_view BaseName(std::string_view path)
{
    // Trailing separators are dropped first, so "/a/.b/" gives ".b" and not an empty name.
    while (path.size() > 1 && path.back() == PathSeparator)
        path.remove_suffix(1);
    const auto slash = path.rfind(PathSeparator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

FileIoStatus ReadReadOnlyFlag(std::string_view path, bool& readOnly)
{
    struct stat info {};
    if (::stat(std::string(path).c_str(), &info) != 0)
        return StatusOfErrno();
    readOnly = (info.st_mode & S_IWUSR) == 0;
    return FileIoStatus::Ok;
}

FileIoStatus SetReadOnlyFlag(std::string_view path, bool readOnly)
{
    const std::string name(path);
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return StatusOfErrno();
    // Only the owner's bit changes: 0644 becomes 0444, and 0555 made writable becomes 0755.
    const mode_t mode = readOnly ? (info.st_mode & ~static_cast<mode_t>(S_IWUSR)) : (info.st_mode | S_IWUSR);
    // With nothing to change, chmod is skipped; it would fail for a user who does not own the
    // file. The mask 07777 drops the file type but keeps the set-id and sticky bits.
    if ((mode & 07777) == (info.st_mode & 07777))
        return FileIoStatus::Ok;
    return ::chmod(name.c_str(), mode & 07777) == 0 ? FileIoStatus::Ok : FileIoStatus::AccessFailed;
}

FileIoStatus ReadFileTimes(std::string_view path, FileTimes& times)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a pipe.
    Descriptor file(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileIoStatus::Missing : FileIoStatus::OpenFailed;
    struct statx info {};
    if (::statx(file.Get(), "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &info) != 0)
        return FileIoStatus::AccessFailed;
    times.Access = FromStatx(info.stx_atime);
    times.Modify = FromStatx(info.stx_mtime);
    // Cleared first, so that a reused FileTimes does not keep the creation time of an earlier
    // file.
    times.Creation.reset();
    if (info.stx_mask & STATX_BTIME)
        times.Creation = FromStatx(info.stx_btime);
    return FileIoStatus::Ok;
}

FileIoStatus SetModifyTime(std::string_view path, const std::timespec& time)
{
    // UTIME_OMIT in the nanoseconds tells utimensat to leave that time as it is.
    return SetTimes(path, {0, UTIME_OMIT}, time);
}

FileIoStatus SetAccessTime(std::string_view path, const std::timespec& time)
{
    return SetTimes(path, time, {0, UTIME_OMIT});
}

FileIoStatus SetCreationTime(std::string_view, const std::timespec&)
{
    return FileIoStatus::Unsupported;
}

FileIoStatus SetHiddenFlag(std::string_view path, bool hidden)
{
    struct stat info {};
    if (::stat(std::string(path).c_str(), &info) != 0)
        return StatusOfErrno();
    const bool isHidden = BaseName(path).starts_with('.');
    return isHidden == hidden ? FileIoStatus::Ok : FileIoStatus::Unsupported;
}

} // namespace platform::fs
