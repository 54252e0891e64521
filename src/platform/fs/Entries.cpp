/*
 * Wraps single system calls on one path each, copying the string_view first because the calls need
 * a terminated string. The tests answer false when the entry cannot be examined, while MakeFolder
 * and MoveEntry return 0 or go through Failed, which also sets the thread's last error.
 */
#include "platform/fs/Entries.h"

#include "platform/error/LastError.h"
#include "platform/fs/Path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// The errno code of a failed call, also kept as the thread's last error.
int Failed()
{
    // errno is copied first, before a further call can change it.
    const int code = errno;
    platform::error::SetLastError(code);
    return code;
}

bool StatOf(const std::string& path, struct stat& st, bool follow)
{
    return (follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0;
}

// Mount roots where statx cannot tell: a different device than the parent, or the root itself.
bool DiffersFromParent(const std::string& path)
{
    struct stat self {};
    struct stat parent {};
    if (!StatOf(path, self, true) || !S_ISDIR(self.st_mode))
        return false;
    if (!StatOf(JoinPath(path, ".."), parent, true))
        return false;
    // The parent of "/" is "/" itself, so equal inodes on one device mean the root.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

} // namespace

std::string WithoutTrailingSeparator(std::string_view path)
{
    std::string out(path);
    // Only one separator goes: "a//" becomes "a/".
    if (out.size() > 1 && out.back() == PathSeparator)
        out.pop_back();
    return out;
}

bool EntryExists(std::string_view path)
{
    struct stat st {};
    return !path.empty() && StatOf(std::string(path), st, false);
}

bool TargetExists(std::string_view path)
{
    struct stat st {};
    return !path.empty() && StatOf(std::string(path), st, true);
}

bool IsFolder(std::string_view path)
{
    struct stat st {};
    return !path.empty() && StatOf(std::string(path), st, true) && S_ISDIR(st.st_mode);
}

bool IsMountRoot(std::string_view path)
{
    if (path.empty())
        return false;
    const std::string p(path);
    struct statx sx {};
    if (::statx(AT_FDCWD, p.c_str(), 0, STATX_TYPE, &sx) != 0)
        return false;
    // A single file can be a mount point too, but only folders count here.
    if (!S_ISDIR(sx.stx_mode))
        return false;
    // The mask tells whether the attribute is reported at all; without it a clear bit means
    // "unknown", and the device comparison decides.
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return DiffersFromParent(p);
}

bool IsOwnerReadOnly(std::string_view path)
{
    struct stat st {};
    return StatOf(std::string(path), st, true) && (st.st_mode & S_IWUSR) == 0;
}

int MakeFolder(std::string_view path)
{
    const std::string p(path);
    return ::mkdir(p.c_str(), 0777) == 0 ? 0 : Failed();
}

int MoveEntry(std::string_view source, std::string_view target)
{
    const std::string from(source);
    const std::string to(target);
    // RENAME_NOREPLACE makes the check for an existing target part of the rename itself, so no
    // other program can slip a file in between. An existing target gives EEXIST.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : Failed();
}

bool CanCreateFileIn(std::string_view folder, std::string_view probeName)
{
    std::string probe = JoinPath(folder, probeName);
    // O_EXCL guarantees that the file is newly created, which is what allows the unlink below to
    // delete it.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Someone's own file of that name: probe with a unique name instead of touching it.
        probe += ".XXXXXX";
        // mkostemp writes the chosen name over the X characters in probe, so the unlink below
        // removes that very file.
        fd = ::mkostemp(probe.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace platform::fs
