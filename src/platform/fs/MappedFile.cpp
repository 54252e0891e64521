/*
 * Maps a whole regular file for reading and ties the mapping to one movable owner. Open's
 * descriptor is needed only until mmap returns, since a mapping outlives the closing of its file.
 */
#include "platform/fs/MappedFile.h"

#include "platform/fs/Descriptor.h"

#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace platform::fs {

std::optional<MappedFile> MappedFile::Open(std::string_view path)
{
    const Descriptor fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of 0, so an empty file becomes a null pointer with size 0, which Unmap
    // skips.
    if (size == 0)
        return MappedFile(nullptr, 0);
    // Populated at once: one call maps what the reader will touch page after page.
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.Get(), 0);
    if (bytes == MAP_FAILED)
        return std::nullopt;
    return MappedFile(static_cast<const char*>(bytes), size);
}

MappedFile::~MappedFile()
{
    Unmap();
}

// The source is left null and empty, so its destructor does not unmap the bytes a second time.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0))
{}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Without this check, self-assignment would unmap the very bytes it is about to keep.
    if (this != &other) {
        Unmap();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::Unmap() noexcept
{
    if (bytes_ != nullptr)
        ::munmap(const_cast<char*>(bytes_), size_);
    bytes_ = nullptr;
    size_ = 0;
}

} // namespace platform::fs
