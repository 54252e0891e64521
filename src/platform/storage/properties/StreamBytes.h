// The bytes of a property-set stream as read, which the values of its sections point into: a copy
// on the heap, or for a large stream read in part, pages of their own, where what was not read
// reads as zeros, takes no memory, and goes back to the system with the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::storage {

class StreamBytes {
public:
    explicit StreamBytes(std::vector<std::uint8_t> bytes);
    // `size` zeroed bytes in pages of their own; throws std::bad_alloc when the system has none.
    static StreamBytes Zeroed(std::size_t size);
    ~StreamBytes();
    StreamBytes(StreamBytes&& other) noexcept;
    StreamBytes& operator=(StreamBytes&& other) noexcept;
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;

    std::span<const std::uint8_t> View() const { return {data_, size_}; }
    std::span<std::uint8_t> Writable() { return {data_, size_}; }

private:
    StreamBytes() = default;
    void Release() noexcept;

    std::vector<std::uint8_t> heap_;
    void* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform::storage
