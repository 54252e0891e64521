/*
 * Keeps one folder descriptor per handle and does its work through the *at calls, which resolve a
 * name against that descriptor. Since the descriptor stays on the same folder, renaming the folder
 * or its parents between two calls does not redirect them. The methods taking a name check it with
 * IsSingleComponent before any system call.
 */
#include "platform/fso/FolderHandle.h"

#include "platform/error/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fso {

std::optional<FolderHandle> FolderHandle::Open(std::string_view path)
{
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error::SetLastErrorFromErrno();
        return std::nullopt;
    }
    return FolderHandle(fd);
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // The old descriptor is closed by now; taking the other's and leaving -1 there keeps one
        // owner, so neither destructor closes it twice.
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderHandle::IsSingleComponent(std::string_view name)
{
    // A NUL would cut the name short at c_str(), so the kernel would see another name than the one
    // checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

bool FolderHandle::HasEntry(std::string_view name) const
{
    if (!IsSingleComponent(name))
        return false;
    struct stat info {};
    return ::fstatat(fd_, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<FolderHandle> FolderHandle::OpenChild(std::string_view name) const
{
    if (!IsSingleComponent(name))
        return std::nullopt;
    // O_NOFOLLOW makes a link fail here even when it points to a folder.
    const int fd = ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error::SetLastErrorFromErrno();
        return std::nullopt;
    }
    return FolderHandle(fd);
}

bool FolderHandle::MakeChild(std::string_view name) const
{
    if (!IsSingleComponent(name)) {
        error::SetLastError(EINVAL);
        return false;
    }
    if (::mkdirat(fd_, std::string(name).c_str(), 0777) != 0) {
        error::SetLastErrorFromErrno();
        return false;
    }
    return true;
}

FolderHandle::Made FolderHandle::MakeChildIfMissing(std::string_view name) const
{
    if (!IsSingleComponent(name)) {
        error::SetLastError(EINVAL);
        return Made::Failed;
    }
    const std::string child(name);
    if (::mkdirat(fd_, child.c_str(), 0777) == 0)
        return Made::New;
    // Only EEXIST leaves the question open; it says that something has the name, not what it is.
    if (errno != EEXIST) {
        error::SetLastErrorFromErrno();
        return Made::Failed;
    }
    struct stat info {};
    // The entry can vanish after mkdirat saw it; that ends as Failed.
    if (::fstatat(fd_, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        error::SetLastErrorFromErrno();
        return Made::Failed;
    }
    if (!S_ISDIR(info.st_mode)) {
        error::SetLastError(ENOTDIR);
        return Made::Failed;
    }
    return Made::Found;
}

} // namespace platform::fso
