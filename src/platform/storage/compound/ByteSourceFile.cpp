// A compound file on disk. Reads go straight to the file, so only the sectors a caller needs are
// read. A replacement is written as a new file beside the old one and renamed over it, so a failed
// write leaves the old file whole.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/fs/FullDisk.h"
#include "platform/fs/OwnTemporary.h"
#include "platform/fs/ReplacementIdentity.h"
#include "platform/storage/compound/ByteSource.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/compound/ThreadFileClaim.h"
#include "platform/storage/ReplacementCheck.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// Owns one descriptor, with -1 for none. It can be moved but not copied, so that a descriptor is
// closed once and its number, which the system may hand out again, is not closed a second time.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

// The slash stays in the folder's name, so "/a.doc" gives "/" and not an empty path; a name
// without a slash lies in the current folder, ".".
bool FolderExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ENOENT stands for a missing file as well as a missing folder, so the folder is looked up to tell
// them apart. The error comes in by value because that lookup may overwrite errno.
StatusCode OpenFailure(int error, const std::string& path)
{
    switch (error) {
    case ENOENT: return FolderExists(path) ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND;
    case ENOTDIR:
    case ELOOP: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return STG_E_ACCESSDENIED;
    case EROFS: return STG_E_DISKISWRITEPROTECTED;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case ENAMETOOLONG: return STG_E_INVALIDNAME;
    default: return STG_E_UNKNOWN;
    }
}

// The raw error is passed on before it is reduced to a status code, which no longer tells a full
// disk from a used-up quota or a file that is too large.
StatusCode WriteFailure(int error)
{
    platform::fs::NoteWriteError(error);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM: return STG_E_ACCESSDENIED;
    case EROFS: return STG_E_DISKISWRITEPROTECTED;
    default: return STG_E_WRITEFAULT;
    }
}

// pwrite may take only part of the bytes, so the rest is written from where it stopped: of 100
// bytes at offset 512, a first write of 60 leaves 40 for offset 572.
void WriteAll(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so it is counted as a full disk; going round again
        // could loop forever.
        if (written <= 0) {
            Fail(WriteFailure(written < 0 ? errno : ENOSPC));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

// Copies from the given offset up to size, at the same place in both files, 64 KiB at a time:
// 150000 bytes take steps of 65536, 65536 and 18928.
void CopyByReading(int from, int to, std::uint64_t offset, std::uint64_t size)
{
    std::vector<std::uint8_t> buffer(1 << 16);
    while (offset < size) {
        const std::size_t want = std::min<std::uint64_t>(buffer.size(), size - offset);
        const ssize_t got = ::pread(from, buffer.data(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The end of the file before size means that it has shrunk since its size was taken; a
        // short copy must not pass for the old contents.
        if (got <= 0) {
            Fail(STG_E_READFAULT);
        }
        WriteAll(to, offset, std::span(buffer).first(static_cast<std::size_t>(got)));
        offset += static_cast<std::uint64_t>(got);
    }
}

// The kernel copies (and may share extents) where it can; plain reads and writes elsewhere.
void CopyContents(int from, int to, std::uint64_t size)
{
    loff_t inAt = 0;
    loff_t outAt = 0;
    // The call moves both offsets on by what it copied, so inAt is also the count of bytes done,
    // and an interrupted or partial copy goes on from there.
    while (static_cast<std::uint64_t>(inAt) < size) {
        const ssize_t copied = ::copy_file_range(from, &inAt, to, &outAt,
                                                 static_cast<std::size_t>(size - static_cast<std::uint64_t>(inAt)), 0);
        if (copied > 0) {
            continue;
        }
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        // The fallback starts at inAt, which keeps what the kernel has already copied. Other
        // errors, such as a full disk, would meet plain writes too and fail at once.
        if (copied == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            CopyByReading(from, to, static_cast<std::uint64_t>(inAt), size);
            return;
        }
        Fail(WriteFailure(errno));
    }
}

// Serves one open file, with the size recorded at opening. Reads go through the descriptor, not
// the path, so they stay with the same file until Replace switches to the new descriptor and size.
class FileByteSource final : public ByteSource {
public:
    FileByteSource(FileDescriptor fd, std::string path, struct stat info, FileLock lock, ThreadFileClaim claim)
        : claim_(std::move(claim)), fd_(std::move(fd)), path_(std::move(path)), info_(info), lock_(lock)
    {}

    std::uint64_t Size() const override { return static_cast<std::uint64_t>(info_.st_size); }

    // Reads up to the recorded size and fills the rest with zeros: 512 bytes at offset 512 of a
    // 1000-byte file are 488 bytes from the file and 24 zeros.
    void Read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        while (done < out.size() && offset + done < Size()) {
            const ssize_t got =
                ::pread(fd_.Get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                Fail(STG_E_READFAULT);
            }
            // The file is now shorter than its recorded size; the missing part reads as zeros too.
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 0);
    }

    // Builds the new contents in a temporary file in the same folder, since rename works only
    // within one file system. A failure up to and including the rename deletes the temporary and
    // is thrown on; fd_ and info_ change only after the rename, so until then reads still give the
    // old contents.
    void Replace(const std::vector<Patch>& patches, std::uint64_t newSize) override
    {
        RefuseSplittingLinks();
        const std::string folder = platform::fs::FolderOfPath(path_);
        platform::fs::RemoveStaleOwnTemporaries(folder);
        std::string temporary;
        FileDescriptor fd;
        try {
            // This failure has its own handler because there is no temporary to delete yet.
            fd.Reset(platform::fs::CreateOwnTemporary(folder, temporary));
        } catch (const std::system_error& error) {
            Fail(WriteFailure(error.code().value()));
        }
        try {
            FillReplacement(fd.Get(), patches, newSize);
            CheckWritten(fd.Get(), temporary, newSize);
            // Asked again because another name may have been linked to the file while the copy was
            // written and checked.
            RefuseSplittingLinks();
            if (::rename(temporary.c_str(), path_.c_str()) != 0) {
                Fail(WriteFailure(errno));
            }
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        SyncFolder();
        // The assignment closes the old descriptor, and its lock goes with it; the new one took
        // its lock in FillReplacement.
        fd_ = std::move(fd);
        info_.st_size = static_cast<off_t>(newSize);
    }

private:
    void FillReplacement(int fd, const std::vector<Patch>& patches, std::uint64_t newSize)
    {
        // Bytes past the new size would be cut anyway: going from 4096 to 3072 bytes copies only
        // 3072.
        CopyContents(fd_.Get(), fd, std::min(Size(), newSize));
        for (const Patch& patch : patches) {
            WriteAll(fd, patch.offset, patch.bytes);
        }
        // Comes after the patches, as these may end before or beyond the new size; a longer file
        // is filled up with zeros.
        if (::ftruncate(fd, static_cast<off_t>(newSize)) != 0) {
            Fail(WriteFailure(errno));
        }
        // The new file takes the old one's owner, group, permissions and extended attributes.
        try {
            platform::fs::CarryIdentity(fd_.Get(), fd);
        } catch (const std::system_error& error) {
            Fail(WriteFailure(error.code().value()));
        }
        // Comes after contents, size and identity, so that all of them are on disk before the
        // rename gives up the old file.
        if (::fsync(fd) != 0) {
            Fail(WriteFailure(errno));
        }
        // Held before the rename, so the new file is never unlocked while it has the name.
        if (lock_ != FileLock::None) {
            ::flock(fd, (lock_ == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        }
    }

    void SyncFolder() const { platform::fs::SyncFolderOf(path_); }

    // A new file under the name would leave the file's other names with the old content.
    void RefuseSplittingLinks() const
    {
        // Looks at the open file afresh, as the link count in info_ dates from the opening.
        struct stat now {};
        if (::fstat(fd_.Get(), &now) == 0 && now.st_nlink > 1) {
            Fail(STG_E_ACCESSDENIED);
        }
    }

    // The replacement holds every byte written, and the caller's check accepts it.
    void CheckWritten(int fd, const std::string& temporary, std::uint64_t newSize) const
    {
        struct stat written {};
        if (::fstat(fd, &written) != 0 || static_cast<std::uint64_t>(written.st_size) != newSize) {
            Fail(STG_E_WRITEFAULT);
        }
        // Opening parses the header, the FAT chains and the directory of what reached the disk.
        CompoundFile reread(OpenFileSource(temporary, false, FileLock::None), false);
        // An empty check accepts the file; calling it would throw std::bad_function_call.
        if (const ReplacementCheck& check = CurrentReplacementCheck(); check && !check(temporary)) {
            Fail(STG_E_WRITEFAULT);
        }
    }

    ThreadFileClaim claim_; // first: it is let go after the file is closed
    FileDescriptor fd_;
    std::string path_;
    struct stat info_;
    FileLock lock_;
};

// A write replaces the file that a link points to, not the link.
std::string ResolvedPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    // A path that cannot be resolved is used as it was given.
    if (!resolved) {
        return path;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, bool writable, FileLock lock)
{
    // c_str() ends at the first null character, so "a", null, "b" would open the file "a".
    if (path.empty() || path.find('\0') != std::string::npos) {
        Fail(STG_E_INVALIDNAME);
    }
    // Non-blocking, so that a named pipe given as a document does not hang the open.
    FileDescriptor fd(::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) {
        Fail(OpenFailure(errno, path));
    }
    struct stat info {};
    // Asked of the descriptor and not of the path, so the file examined is the one that was
    // opened.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(STG_E_ACCESSDENIED);
    }
    // The claim goes by device and inode, so two paths to the same file count as one.
    ThreadFileClaim claim =
        lock != FileLock::None ? ThreadFileClaim::Claim(info.st_dev, info.st_ino) : ThreadFileClaim();
    // LOCK_NB returns at once when the lock is held elsewhere, and only that refuses the open;
    // after another error, as on a file system without locks, the file opens without one.
    if (lock != FileLock::None && ::flock(fd.Get(), (lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0
        && errno == EWOULDBLOCK) {
        Fail(STG_E_SHAREVIOLATION);
    }
    return std::make_unique<FileByteSource>(std::move(fd), writable ? ResolvedPath(path) : path, info, lock,
                                            std::move(claim));
}

} // namespace platform::storage
