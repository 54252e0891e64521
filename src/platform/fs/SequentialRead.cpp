#include "platform/fs/SequentialRead.h"

#include "platform/error/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

// A plain file descriptor, closed with the object.
class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into.data(), into.size());
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR) {
                error::SetLastErrorFromErrno();
                return std::nullopt;
            }
        }
    }

private:
    int fd_;
};

std::unique_ptr<ByteSource> OpenRealFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error::SetLastErrorFromErrno();
        return nullptr;
    }
    // A folder opens fine but is not a file to read.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error::SetLastError(EISDIR);
        return nullptr;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<FileSource>(fd);
}

ReadOpener& CurrentOpener()
{
    static ReadOpener opener;
    return opener;
}

} // namespace

std::unique_ptr<ByteSource> OpenSequentialRead(const std::string& path)
{
    const ReadOpener& opener = CurrentOpener();
    return opener ? opener(path) : OpenRealFile(path);
}

ReadOpener ReplaceReadOpener(ReadOpener opener)
{
    ReadOpener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

} // namespace platform::fs
