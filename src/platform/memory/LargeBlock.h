// Fresh memory for megabytes that are filled at once, in huge pages where the system gives them:
// the first write to a 4 KB page costs a fault of its own, to a huge page one per 2 MB, and on a
// virtual machine each fault costs dearly.
#pragma once

#include <cstddef>

namespace platform::memory {

class LargeBlock {
public:
    LargeBlock() = default;
    // At least `bytes` of zeroed, writable memory; throws std::bad_alloc when the system has none.
    explicit LargeBlock(std::size_t bytes);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void Release() noexcept;

    void* mapped_ = nullptr; // what the system gave, huge-page aligned within
    std::size_t mappedBytes_ = 0;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform::memory
