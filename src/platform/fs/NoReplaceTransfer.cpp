#include "platform/fs/NoReplaceTransfer.h"

#include "platform/fs/Descriptor.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

int SystemRenameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int SystemLink(const char* from, const char* to)
{
    return ::link(from, to);
}

const TransferCalls SystemCalls{&SystemRenameNoReplace, &SystemLink, &::write, &::fsync};
const TransferCalls* current = &SystemCalls;

std::string Folder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// errno, or EIO where a failing call left none.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

void FlushFolder(const std::string& path)
{
    Descriptor folder(::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        current->Fsync(folder.Get());
}

// Some file systems refuse the no-replace flag of rename; a hard link is then the way to give a
// name without replacing.
bool FlagRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// Gives `from` the name `to` on the same file system unless that name is taken.
int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    errno = 0;
    if (current->RenameNoReplace(from.c_str(), to.c_str()) == 0)
        return 0;
    const int error = LastError();
    if (!FlagRefused(error))
        return error;
    errno = 0;
    if (current->Link(from.c_str(), to.c_str()) != 0)
        return LastError();
    if (::unlink(from.c_str()) != 0) {
        const int unlinkError = LastError();
        ::unlink(to.c_str()); // both names are the one file: dropping the new one loses nothing
        return unlinkError;
    }
    return 0;
}

// The text a link's copy points to: its own target, made absolute against the link's folder.
int AbsoluteLinkTarget(const std::string& link, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return LastError();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    if (target.empty() || target.front() != '/') {
        const std::string folder = Folder(link);
        target = (folder == "/" ? std::string() : folder) + "/" + target;
    }
    return 0;
}

// symlink() never replaces and makes the link whole in one step.
int CopyLink(const std::string& source, const std::string& target)
{
    std::string pointsTo;
    if (const int error = AbsoluteLinkTarget(source, pointsTo); error != 0)
        return error;
    if (::symlink(pointsTo.c_str(), target.c_str()) != 0)
        return LastError();
    return 0;
}

std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = Folder(target);
    return (folder == "/" ? std::string() : folder) + "/.qdx-transfer-" + std::to_string(::getpid()) + "-"
        + std::to_string(counter++);
}

// A temporary file removed on every path out unless it was given its name.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : path_(TemporaryName(target)) {}
    ~TemporaryFile()
    {
        if (open_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Create(mode_t mode)
    {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 07777);
        if (fd_ < 0)
            return LastError();
        open_ = true;
        return 0;
    }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : LastError();
    }
    void Named() { open_ = false; }
    void Abandon()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool open_ = false;
};

// Mode, times and content into a temporary file beside the target, which then gets the name.
int CopyRegular(const std::string& source, const std::string& target, bool flush)
{
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (in.Get() < 0)
        return LastError();
    struct stat facts {};
    if (::fstat(in.Get(), &facts) != 0)
        return LastError();
    if (!S_ISREG(facts.st_mode))
        return EINVAL;
    TemporaryFile temp(target);
    if (const int error = temp.Create(facts.st_mode); error != 0)
        return error;
    int error = CopyContent(in.Get(), temp.Fd());
    if (error == 0 && ::fchmod(temp.Fd(), facts.st_mode & 07777) != 0)
        error = LastError();
    const struct timespec times[2] = {facts.st_atim, facts.st_mtim};
    if (error == 0 && ::futimens(temp.Fd(), times) != 0)
        error = LastError();
    if (error == 0 && flush && current->Fsync(temp.Fd()) != 0)
        error = LastError();
    if (error != 0) {
        temp.Abandon();
        return error;
    }
    if ((error = temp.Close()) != 0)
        return error;
    if ((error = RenameWithoutReplacing(temp.Path(), target)) != 0)
        return error;
    temp.Named();
    if (flush)
        FlushFolder(target);
    return 0;
}

int SourceKind(const std::string& source, mode_t& mode)
{
    struct stat facts {};
    if (::lstat(source.c_str(), &facts) != 0)
        return LastError();
    if (!S_ISREG(facts.st_mode) && !S_ISLNK(facts.st_mode))
        return EINVAL;
    mode = facts.st_mode;
    return 0;
}

// The copy is whole under its name; the source goes only now. When it cannot go, the copy is
// dropped again, so the file stays at one place only.
int RemoveSourceAfterCopy(const std::string& source, const std::string& target)
{
    if (::unlink(source.c_str()) == 0)
        return 0;
    const int error = LastError();
    ::unlink(target.c_str());
    return error;
}

} // namespace

int CopyContent(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(got)) {
            errno = 0;
            const ssize_t put = current->Write(to, buffer.data() + done, static_cast<std::size_t>(got) - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put == 0 ? ENOSPC : LastError();
            done += static_cast<std::size_t>(put);
        }
    }
}

const TransferCalls& CurrentTransferCalls()
{
    return *current;
}

const TransferCalls* ReplaceTransferCalls(const TransferCalls* calls)
{
    const TransferCalls* before = current;
    current = calls != nullptr ? calls : &SystemCalls;
    return before;
}

int CopyWithoutReplacing(std::string_view sourceText, std::string_view targetText, bool flush)
{
    const std::string source(sourceText);
    const std::string target(targetText);
    mode_t mode = 0;
    if (const int error = SourceKind(source, mode); error != 0)
        return error;
    return S_ISLNK(mode) ? CopyLink(source, target) : CopyRegular(source, target, flush);
}

int MoveWithoutReplacing(std::string_view sourceText, std::string_view targetText)
{
    const std::string source(sourceText);
    const std::string target(targetText);
    mode_t mode = 0;
    if (const int error = SourceKind(source, mode); error != 0)
        return error;
    if (S_ISLNK(mode)) {
        // Renamed, a relative link would point elsewhere from its new folder.
        if (const int error = CopyLink(source, target); error != 0)
            return error;
        return RemoveSourceAfterCopy(source, target);
    }
    int error = RenameWithoutReplacing(source, target);
    if (error == 0) {
        FlushFolder(target);
        return 0;
    }
    if (error != EXDEV)
        return error;
    if ((error = CopyRegular(source, target, true)) != 0)
        return error;
    return RemoveSourceAfterCopy(source, target);
}

} // namespace platform::fs
