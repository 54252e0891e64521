#include "platform/fs/ReplacementFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/ReplacementIdentity.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string ResolveTarget(std::string_view target)
{
    std::error_code ec;
    const std::filesystem::path path(target);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(target) : resolved.string();
}


} // namespace

ReplacementFile::ReplacementFile(std::string_view target) : target_(ResolveTarget(target))
{
    std::string pattern = target_ + ".qdx-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        ThrowErrno("cannot create a temporary file beside " + target_);
    ::close(fd);
    temp_.assign(buffer.data());
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_)
        ::unlink(temp_.c_str());
}

void ReplacementFile::Commit()
{
    Descriptor fd(::open(temp_.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.Get() < 0)
        ThrowErrno("cannot reopen " + temp_);
    Descriptor original(::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (original.Get() >= 0)
        CarryIdentity(original.Get(), fd.Get());
    else if (errno != ENOENT)
        ThrowErrno("cannot open " + target_);
    else if (::fchmod(fd.Get(), NewFileMode()) != 0) // mkstemp made it private to us
        ThrowErrno("cannot give " + target_ + " its mode");
    if (::fsync(fd.Get()) != 0)
        ThrowErrno("cannot write " + temp_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        ThrowErrno("cannot replace " + target_);
    committed_ = true;
    SyncFolderOf(target_);
}

} // namespace platform::fs
