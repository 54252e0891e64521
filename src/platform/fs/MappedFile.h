// A file's bytes mapped read-only into memory: a large file is read where the page cache holds
// it, with no copy and no fresh memory to fault in. The file must not shrink while it is mapped
// (a page past its new end can't be read); map only files the program itself wrote and keeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::fs {

class MappedFile {
public:
    // The regular file's bytes, or nothing when it can't be opened or mapped (an empty file maps
    // as no bytes).
    static std::optional<MappedFile> Open(std::string_view path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {bytes_, size_}; }

private:
    MappedFile(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    void Unmap() noexcept;

    const char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform::fs
