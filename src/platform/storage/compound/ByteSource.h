// What a compound file lives on: a file on disk, or bytes in memory (the fuzz target, tests).
// Replacing the contents is all or nothing: either every patch lands or the old bytes stay.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::storage {

struct Patch {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t Size() const = 0;
    // Fills `out` from `offset`; what lies beyond the end reads as zeros. Throws STG_E_READFAULT.
    virtual void Read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // The old bytes with the patches applied, cut or grown to newSize. Throws a storage failure and
    // leaves the old bytes as they were when it cannot.
    virtual void Replace(const std::vector<Patch>& patches, std::uint64_t newSize) = 0;
};

enum class FileLock { None, Shared, Exclusive };

// Opens a regular file; throws the storage code of the failure (not found, access denied, share
// violation when another holder keeps the lock...).
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, bool writable, FileLock lock);

std::unique_ptr<ByteSource> MemorySource(std::vector<std::uint8_t> bytes);

} // namespace platform::storage
