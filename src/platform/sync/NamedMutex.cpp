#include "platform/sync/NamedMutex.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::sync {

NamedMutex::NamedMutex(std::string_view folder, std::string_view name)
    : path_(folder.empty() ? std::string() : platform::fs::JoinPath(folder, std::string(name) + ".lock"))
{
    // Never through a link: a planted link must not make us create or lock another file.
    if (!path_.empty())
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

NamedMutex::~NamedMutex()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool NamedMutex::TryLock()
{
    if (fd_ < 0)
        return false;
    if (!owned_)
        owned_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return owned_;
}

bool NamedMutex::Unlock()
{
    const bool released = fd_ < 0 || !owned_ || ::flock(fd_, LOCK_UN) == 0;
    owned_ = false;
    return released;
}

namespace {

// A folder only this user can enter: it exists (or is made) with mode 0700, is no link, and
// belongs to the user. Anything else in its place may have been planted by another user.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) == 0;
}

} // namespace

std::string DefaultLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary && *temporary ? temporary : "/tmp";
    const std::string own = platform::fs::JoinPath(base, "quiddex-" + std::to_string(::geteuid()));
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // An empty folder makes the lock invalid: the program says it cannot start.
    return IsPrivateFolder(own) ? own : std::string();
}

} // namespace platform::sync
