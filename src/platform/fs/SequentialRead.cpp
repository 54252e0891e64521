#include "platform/fs/SequentialRead.h"

#include "platform/error/LastError.h"
#include "platform/fs/Path.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::fs {
namespace {

// A plain file descriptor, closed with the object.
class FileSource final : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        // Only a file read on past a full first block is worth the hint: most files are only
        // looked at for their first bytes.
        if (filledBlock_ && !advised_) {
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
            advised_ = true;
        }
        for (;;) {
            const ssize_t got = ::read(fd_, into.data(), into.size());
            if (got >= 0) {
                filledBlock_ = !into.empty() && static_cast<std::size_t>(got) == into.size();
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                error::SetLastErrorFromErrno();
                return std::nullopt;
            }
        }
    }

    std::optional<std::uint64_t> SizeAtOpen() const override { return size_; }

private:
    int fd_;
    std::uint64_t size_;
    bool filledBlock_ = false;
    bool advised_ = false;
};

// Deeper chains open by path: each held handle is a descriptor for as long as the walk is below it.
constexpr int HeldChainDepth = 256;

// Per thread: helpers that open files of their own never see the walk's folder.
NearFolder*& CurrentNearFolder()
{
    thread_local NearFolder* current = nullptr;
    return current;
}

// Through the near folder's handle when the path names an entry directly in it. A path too long
// for the system to name is refused as an open by it would be: whoever holds the path later could
// not reach the entry by it.
int OpenThrough(const NearFolder* near, const std::string& path, int flags)
{
    if (near != nullptr && path.size() < PATH_MAX)
        if (const std::optional<std::string_view> name = near->EntryName(path); name && near->Handle() >= 0)
            return ::openat(near->Handle(), std::string(*name).c_str(), flags);
    return ::open(path.c_str(), flags);
}

int OpenForReading(const std::string& path)
{
    // Non-blocking: a named pipe would otherwise wait for a writer for good.
    return OpenNear(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

std::unique_ptr<ByteSource> OpenRealFile(const std::string& path)
{
    const int fd = OpenForReading(path);
    if (fd < 0) {
        error::SetLastErrorFromErrno();
        return nullptr;
    }
    // Only a regular file has content to read: a folder opens fine, a pipe never ends and a
    // device may give bytes for ever.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        error::SetLastError(error);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(st.st_size));
}

ReadOpener& CurrentOpener()
{
    static ReadOpener opener;
    return opener;
}

std::mutex& OpenerLock()
{
    static std::mutex lock;
    return lock;
}

// The installed opener's file, or nothing when the real one opens.
std::optional<std::unique_ptr<ByteSource>> OpenThroughInstalled(const std::string& path)
{
    const std::lock_guard hold(OpenerLock());
    const ReadOpener& opener = CurrentOpener();
    if (!opener)
        return std::nullopt;
    return opener(path);
}

} // namespace

NearFolder::NearFolder(std::string_view folder)
    : folder_(folder), previous_(std::exchange(CurrentNearFolder(), this)),
      depth_(previous_ != nullptr ? previous_->depth_ + 1 : 1)
{}

int NearFolder::Handle() const
{
    if (!opened_) {
        opened_ = true;
        if (depth_ <= HeldChainDepth)
            handle_ = OpenThrough(previous_, folder_, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return handle_;
}

NearFolder::~NearFolder()
{
    CurrentNearFolder() = previous_;
    if (handle_ >= 0)
        ::close(handle_);
}

std::optional<std::string_view> NearFolder::EntryName(std::string_view path) const
{
    if (folder_.empty() || path.size() <= folder_.size() || !path.starts_with(folder_))
        return std::nullopt;
    std::string_view name = path.substr(folder_.size());
    if (folder_.back() != PathSeparator) {
        if (name.front() != PathSeparator)
            return std::nullopt;
        name.remove_prefix(1);
    }
    if (name.empty() || name == "." || name == ".." || name.find(PathSeparator) != std::string_view::npos)
        return std::nullopt;
    return name;
}

int OpenNear(const std::string& path, int flags)
{
    return OpenThrough(CurrentNearFolder(), path, flags);
}

std::unique_ptr<ByteSource> OpenSequentialRead(const std::string& path)
{
    if (std::optional<std::unique_ptr<ByteSource>> installed = OpenThroughInstalled(path))
        return std::move(*installed);
    return OpenRealFile(path);
}

std::unique_ptr<ByteSource> OpenRegularFileAt(int folderHandle, std::string_view name, const std::string& path)
{
    if (std::optional<std::unique_ptr<ByteSource>> installed = OpenThroughInstalled(path))
        return std::move(*installed);
    // Not blocking: a file that turned into a pipe since it was listed must not hold the reader.
    const int fd = ::openat(folderHandle, std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error::SetLastErrorFromErrno();
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error::SetLastError(EINVAL);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(st.st_size));
}

ReadOpener ReplaceReadOpener(ReadOpener opener)
{
    const std::lock_guard hold(OpenerLock());
    ReadOpener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

} // namespace platform::fs
