/*
 * Holds one buffer of bytes, either a vector or an anonymous private mapping, behind a single data
 * pointer and size, so readers need not know which it is. Moves hand the buffer over and leave the
 * source empty; Release unmaps the pages, if there are some.
 */
#include "platform/storage/properties/StreamBytes.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace platform::storage {

StreamBytes::StreamBytes(std::vector<std::uint8_t> bytes)
    : heap_(std::move(bytes)), data_(heap_.data()), size_(heap_.size())
{}

StreamBytes StreamBytes::Zeroed(std::size_t size)
{
    StreamBytes bytes;
    // mmap refuses a length of zero, so an empty buffer still maps one byte, while size_ stays 0.
    bytes.mappedBytes_ = size == 0 ? 1 : size;
    void* mapped = ::mmap(nullptr, bytes.mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not null, so it must not reach mapped_: the destructor would take it for pages
    // to unmap.
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    bytes.mapped_ = mapped;
    bytes.data_ = static_cast<std::uint8_t*>(mapped);
    bytes.size_ = size;
    return bytes;
}

StreamBytes::~StreamBytes()
{
    Release();
}

// A moved vector keeps its buffer, so the view stays where it was.
StreamBytes::StreamBytes(StreamBytes&& other) noexcept
    : heap_(std::move(other.heap_)), mapped_(std::exchange(other.mapped_, nullptr)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0))
{}

StreamBytes& StreamBytes::operator=(StreamBytes&& other) noexcept
{
    if (this != &other) {
        // The old pages must go before mapped_ is overwritten, or nothing could unmap them any
        // more.
        Release();
        heap_ = std::move(other.heap_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void StreamBytes::Release() noexcept
{
    if (mapped_ != nullptr) {
        ::munmap(mapped_, mappedBytes_);
    }
    mapped_ = nullptr;
    heap_.clear();
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform::storage
