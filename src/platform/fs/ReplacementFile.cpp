/*
 * Replaces a file by renaming a finished temporary from the same folder over it. The constructor
 * settles the target path, clears stale temporaries and creates an empty one, whose descriptor it
 * closes at once; the content is then written by name through TempPath(), and Commit reopens that
 * name. Until the rename succeeds committed_ stays false, so a Commit that throws leaves the
 * temporary for the destructor to unlink.
 */
#include "platform/fs/ReplacementFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/OwnTemporary.h"
#include "platform/fs/ReplacementIdentity.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

[[noreturn]] void ThrowError(int error, const std::string& what)
{
    NoteWriteError(error);
    throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void ThrowErrno(const std::string& what)
{
    ThrowError(errno, what);
}

// weakly_canonical accepts a path whose last parts do not exist, so a target yet to be created
// resolves too; on an error the path is used as given.
std::string ResolveTarget(std::string_view target)
{
    std::error_code ec;
    const std::filesystem::path path(target);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(target) : resolved.string();
}

} // namespace

void RefuseHardLinked(std::string_view path)
{
    struct stat info {};
    // Only regular files are tested, as a folder's link count can exceed one through its
    // subfolders.
    if (::stat(std::string(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1)
        throw std::system_error(EMLINK, std::generic_category(),
                                std::string(path) + " has " + std::to_string(info.st_nlink)
                                    + " names (hard links); replacing it would leave the others with the old content");
}

ReplacementFile::ReplacementFile(std::string_view target) : target_(ResolveTarget(target))
{
    RefuseHardLinked(target_);
    const std::string folder = FolderOfPath(target_);
    RemoveStaleOwnTemporaries(folder);
    try {
        const Descriptor fd(CreateOwnTemporary(folder, temp_));
    } catch (const std::system_error& error) {
        // Rethrown through ThrowError so that NoteWriteError hears of a failed creation too.
        ThrowError(error.code().value(), "cannot create a temporary file beside " + target_);
    }
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

void ReplacementFile::Commit(std::optional<std::uint64_t> writtenSize, const ReadBack& readBack,
                             const std::vector<std::string_view>& companionSuffixes)
{
    Descriptor fd(::open(temp_.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.Get() < 0)
        ThrowErrno("cannot reopen " + temp_);
    // O_NONBLOCK keeps this open from waiting if the target is a named pipe. Only ENOENT means a
    // new file; another error, such as EACCES, stops the commit because the identity could not be
    // carried over.
    Descriptor original(::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (original.Get() >= 0)
        CarryIdentity(original.Get(), fd.Get());
    else if (errno != ENOENT)
        ThrowErrno("cannot open " + target_);
    else if (::fchmod(fd.Get(), NewFileMode()) != 0) // mkstemp made it private to us
        ThrowErrno("cannot give " + target_ + " its mode");
    // Comes after the identity and before the rename, so the target's name never moves to content
    // that was not yet flushed.
    if (::fsync(fd.Get()) != 0)
        ThrowErrno("cannot write " + temp_);
    struct stat written {};
    if (::fstat(fd.Get(), &written) != 0)
        ThrowErrno("cannot read back " + temp_);
    // With 4096 bytes expected and 1000 found, this fails with EIO and "holds 1000 of 4096 bytes".
    if (writtenSize && static_cast<std::uint64_t>(written.st_size) != *writtenSize)
        ThrowError(EIO,
                   "the new content of " + target_ + " holds " + std::to_string(written.st_size) + " of "
                       + std::to_string(*writtenSize) + " bytes");
    if (readBack)
        readBack(temp_);
    // Checked again just before the rename: a link made meanwhile must not be split either.
    RefuseHardLinked(target_);
    for (const std::string_view suffix : companionSuffixes)
        if (const std::string companion = target_ + std::string(suffix);
            ::unlink(companion.c_str()) != 0 && errno != ENOENT)
            ThrowErrno("cannot remove " + companion);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        ThrowErrno("cannot replace " + target_);
    committed_ = true;
    SyncFolderOf(target_);
}

} // namespace platform::fs
