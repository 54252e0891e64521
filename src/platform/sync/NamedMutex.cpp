#include "platform/sync/NamedMutex.h"

#include "platform/fs/Path.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::sync {

NamedMutex::NamedMutex(std::string_view folder, std::string_view name)
    : path_(platform::fs::JoinPath(folder, std::string(name) + ".lock"))
{
    // Never through a link: a planted link must not make us create or lock another file.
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

std::string DefaultLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? temporary : "/tmp";
}

} // namespace platform::sync
