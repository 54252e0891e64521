/*
 * Maps anonymous memory with room to spare and hands out a huge-page-aligned stretch of it. The
 * object owns the whole mapping: moves pass it on and leave the source empty, and Release unmaps
 * it.
 */
#include "platform/memory/LargeBlock.h"

#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace platform::memory {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

LargeBlock::LargeBlock(std::size_t bytes)
{
    // Room to start at a huge page's boundary: only whole aligned huge pages can back the block.
    size_ = RoundedUp(bytes == 0 ? 1 : bytes, HugePage);
    // A request of 3 MiB gives a size_ of 4 MiB and a mapping of 6 MiB. If that starts 1 MiB past
    // a boundary, data_ lies 1 MiB in and the block ends at 5 MiB, still inside.
    mappedBytes_ = size_ + HugePage;
    mapped_ = ::mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped_ == MAP_FAILED) {
        mapped_ = nullptr;
        throw std::bad_alloc();
    }
    const auto start = RoundedUp(reinterpret_cast<std::uintptr_t>(mapped_), HugePage);
    data_ = reinterpret_cast<char*>(start);
    ::madvise(data_, size_, MADV_HUGEPAGE); // a hint: without huge pages the block is as good
}

LargeBlock::~LargeBlock()
{
    Release();
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), mappedBytes_(std::exchange(other.mappedBytes_, 0)),
      data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    // Without this test a self-move would unmap the very block it should keep.
    if (this != &other) {
        Release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void LargeBlock::Release() noexcept
{
    if (mapped_ != nullptr)
        ::munmap(mapped_, mappedBytes_);
    mapped_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform::memory
