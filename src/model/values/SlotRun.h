// A run of value slots whose number is fixed when it is made, in one block of the value pool: the
// storage an attribute object keeps for a group of ids (a document's property sets, a PDF's
// information). Absent until made; a run of no slots is made all the same.
#pragma once

#include "model/values/ValueSlot.h"

#include <cstddef>
#include <span>

class SlotRun {
public:
    SlotRun() noexcept = default;
    // `count` empty slots; throws std::bad_alloc when there is no memory.
    explicit SlotRun(std::size_t count);
    SlotRun(SlotRun&& other) noexcept;
    SlotRun& operator=(SlotRun&& other) noexcept;
    SlotRun(const SlotRun&) = delete;
    SlotRun& operator=(const SlotRun&) = delete;
    ~SlotRun();

    bool has_value() const noexcept { return block_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    std::size_t size() const noexcept { return block_ != nullptr ? block_->count : 0; }
    ValueSlot& operator[](std::size_t index) const noexcept { return Slots()[index]; }
    // The slots; empty while the run is absent.
    std::span<ValueSlot> Slots() const noexcept;

private:
    struct Block {
        std::size_t count;
    };
    static std::size_t BlockBytes(std::size_t count) { return sizeof(Block) + count * sizeof(ValueSlot); }
    void Drop() noexcept;

    Block* block_ = nullptr;
};
