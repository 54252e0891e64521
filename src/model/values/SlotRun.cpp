/*
 * Places a count and its slots in one pool block behind a single owning pointer, which moves hand
 * over and Drop clears after destroying the slots and freeing the block.
 */
#include "model/values/SlotRun.h"

#include "model/values/ValuePool.h"

#include <limits>
#include <memory>
#include <new>
#include <utility>

static_assert(alignof(ValueSlot) <= sizeof(std::size_t), "the slots follow the count unpadded");

SlotRun::SlotRun(std::size_t count)
{
    // Refuses a count whose byte size would wrap around and yield a block too small for its slots.
    if (count > (std::numeric_limits<std::size_t>::max() - sizeof(Block)) / sizeof(ValueSlot))
        throw std::bad_alloc();
    void* memory = AllocateValueMemory(BlockBytes(count));
    block_ = std::construct_at(static_cast<Block*>(memory), Block{count});
    auto* first = reinterpret_cast<ValueSlot*>(block_ + 1);
    for (std::size_t i = 0; i < count; ++i)
        std::construct_at(first + i);
}

SlotRun::SlotRun(SlotRun&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

SlotRun& SlotRun::operator=(SlotRun&& other) noexcept
{
    // Without this test a self-move would destroy the very slots it should keep.
    if (this != &other) {
        Drop();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

SlotRun::~SlotRun()
{
    Drop();
}

std::span<ValueSlot> SlotRun::Slots() const noexcept
{
    if (block_ == nullptr)
        return {};
    return {reinterpret_cast<ValueSlot*>(block_ + 1), block_->count};
}

void SlotRun::Drop() noexcept
{
    if (block_ == nullptr)
        return;
    // Read while the block still exists, because freeing it needs the size it was allocated with.
    const std::size_t count = block_->count;
    std::destroy(Slots().begin(), Slots().end());
    std::destroy_at(block_);
    FreeValueMemory(std::exchange(block_, nullptr), BlockBytes(count));
}
