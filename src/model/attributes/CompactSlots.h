// The value slots of a run of ids of which a node fills only some: a slot is made when first
// reached, the first `Inline` of them inside the object and the rest in small blocks made when
// needed. A made slot never moves, so a reference to it stays good while the table lives; an
// id never reached costs a few bits (its slot's place, packed) and reads as no value.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/values/ValuePool.h"
#include "model/values/ValueSlot.h"

template <std::size_t Count, std::size_t Inline>
class CompactSlots {
    static_assert(Inline > 0 && Inline <= Count && Count < 255 && std::bit_width(Count) <= 8);

public:
    using Slot = ValueSlot;

    CompactSlots() = default;
    CompactSlots(const CompactSlots&) = delete;
    CompactSlots& operator=(const CompactSlots&) = delete;

    // A table kept apart from its object lies in the value pool, as the object and its values do.
    static void* operator new(std::size_t size) { return AllocateValueMemory(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { FreeValueMemory(memory, size); }

    // The slot of the index (0 .. Count - 1), made empty when first reached.
    Slot& Reach(std::size_t index)
    {
        std::size_t place = PlaceOf(index);
        if (place == 0)
            SetPlace(index, place = Make());
        return At(place - 1u);
    }

    // The slot of the index when it was made, else null.
    const Slot* Find(std::size_t index) const
    {
        const std::size_t place = PlaceOf(index);
        return place == 0 ? nullptr : &const_cast<CompactSlots&>(*this).At(place - 1u);
    }

    // Deep copies of the source's values; a slot without a value is not made.
    void CopyFrom(const CompactSlots& source)
    {
        for (std::size_t index = 0; index < Count; ++index)
            if (const Slot* slot = source.Find(index); slot && *slot)
                Reach(index) = PropertyValue::Copy(slot->Get());
    }

    // The sum of `size` over the made slots.
    uint32_t SizeOfValues(uint32_t (*size)(std::span<const Slot>)) const
    {
        uint32_t total = size(inline_);
        for (const Block* block = more_.get(); block; block = block->next.get())
            total += size(block->slots);
        return total;
    }

private:
    static constexpr std::size_t BlockSlots = 4;
    struct Block {
        std::array<Slot, BlockSlots> slots;
        std::unique_ptr<Block> next;

        static void* operator new(std::size_t size) { return AllocateValueMemory(size); }
        static void operator delete(void* memory, std::size_t size) noexcept { FreeValueMemory(memory, size); }
    };

    // The position + 1 of a new slot, with a block for it where the object has no room left.
    std::uint8_t Make()
    {
        if (made_ >= Inline && (made_ - Inline) % BlockSlots == 0) {
            std::unique_ptr<Block>* end = &more_;
            while (*end)
                end = &(*end)->next;
            *end = std::make_unique<Block>();
        }
        return ++made_;
    }

    Slot& At(std::size_t position)
    {
        if (position < Inline)
            return inline_[position];
        Block* block = more_.get();
        for (position -= Inline; position >= BlockSlots; position -= BlockSlots)
            block = block->next.get();
        return block->slots[position];
    }

    // Per index, in `PlaceBits` bits: the position of its slot + 1, or 0 while it has none. The
    // places of a node's twenty ids then take thirteen bytes rather than twenty.
    static constexpr auto PlaceBits = static_cast<std::size_t>(std::bit_width(Count));
    static constexpr std::size_t PlaceMask = (std::size_t{1} << PlaceBits) - 1;

    std::size_t PlaceOf(std::size_t index) const
    {
        const std::size_t bit = index * PlaceBits;
        const unsigned pair = where_[bit / 8] | static_cast<unsigned>(where_[bit / 8 + 1]) << 8;
        return (pair >> (bit % 8)) & PlaceMask;
    }
    void SetPlace(std::size_t index, std::size_t place)
    {
        const std::size_t bit = index * PlaceBits;
        unsigned pair = where_[bit / 8] | static_cast<unsigned>(where_[bit / 8 + 1]) << 8;
        pair = (pair & ~static_cast<unsigned>(PlaceMask << (bit % 8))) | static_cast<unsigned>(place << (bit % 8));
        where_[bit / 8] = static_cast<std::uint8_t>(pair);
        where_[bit / 8 + 1] = static_cast<std::uint8_t>(pair >> 8);
    }

    // One byte more than the bits take, so that the last place is read as a pair of bytes too.
    std::array<std::uint8_t, (Count * PlaceBits + 7) / 8 + 1> where_{};
    std::uint8_t made_ = 0;
    std::array<Slot, Inline> inline_;
    std::unique_ptr<Block> more_;
};
