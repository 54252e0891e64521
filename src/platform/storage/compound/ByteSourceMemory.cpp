/*
 * Keeps a compound file's bytes in a vector; a replacement is built in a copy that takes over only
 * when complete.
 */
#include <algorithm>

#include "platform/storage/compound/ByteSource.h"

namespace platform::storage {
namespace {

class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t Size() const override { return bytes_.size(); }

    void Read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::fill(out.begin(), out.end(), 0);
        // Without this return the subtraction below would wrap for an offset past the end.
        if (offset >= bytes_.size()) {
            return;
        }
        const std::size_t count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    }

    void Replace(const std::vector<Patch>& patches, std::uint64_t newSize) override
    {
        std::vector<std::uint8_t> next = bytes_;
        for (const Patch& patch : patches) {
            // A patch may lie past the end: 4 bytes at offset 12 grow a 10-byte copy to 16, with
            // zeros in the gap.
            if (next.size() < patch.offset + patch.bytes.size()) {
                next.resize(patch.offset + patch.bytes.size(), 0);
            }
            std::copy(patch.bytes.begin(), patch.bytes.end(), next.begin() + static_cast<std::ptrdiff_t>(patch.offset));
        }
        // Comes last, so patch bytes beyond the new size are cut off.
        next.resize(newSize, 0);
        bytes_ = std::move(next);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::unique_ptr<ByteSource> MemorySource(std::vector<std::uint8_t> bytes)
{
    return std::make_unique<MemoryByteSource>(std::move(bytes));
}

} // namespace platform::storage
