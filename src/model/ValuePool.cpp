#include "model/ValuePool.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QDX_VALUE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QDX_VALUE_POOL 0
#endif
#endif
#ifndef QDX_VALUE_POOL
#define QDX_VALUE_POOL 1
#endif

namespace {

constexpr std::size_t Grain = 8;
constexpr std::size_t LargestCell = 512;
constexpr std::size_t BlockBytes = 64 * 1024;

struct FreeCell {
    FreeCell* next;
};

class Pool {
public:
    void* Take(std::size_t size)
    {
        const std::size_t index = IndexOf(size);
        if (FreeCell* cell = free_[index]) {
            free_[index] = cell->next;
            spare_ -= CellBytes(index);
            return cell;
        }
        return Carve(index);
    }

    void Give(void* memory, std::size_t size) noexcept
    {
        const std::size_t index = IndexOf(size);
        auto* cell = static_cast<FreeCell*>(memory);
        cell->next = free_[index];
        free_[index] = cell;
        spare_ += CellBytes(index);
    }

    std::size_t Spare() const { return spare_ + (end_ - next_); }

private:
    static std::size_t IndexOf(std::size_t size) { return (size + Grain - 1) / Grain; }
    static std::size_t CellBytes(std::size_t index) { return index * Grain; }

    void* Carve(std::size_t index)
    {
        const std::size_t bytes = CellBytes(index);
        if (static_cast<std::size_t>(end_ - next_) < bytes) {
            // What is left of the block goes to the free cells of the sizes it still holds.
            while (static_cast<std::size_t>(end_ - next_) >= Grain) {
                const std::size_t left = std::min(static_cast<std::size_t>(end_ - next_), LargestCell);
                const std::size_t leftIndex = left / Grain;
                Give(next_, CellBytes(leftIndex));
                next_ += CellBytes(leftIndex);
            }
            blocks_.push_back(static_cast<char*>(::operator new(BlockBytes)));
            next_ = blocks_.back();
            end_ = next_ + BlockBytes;
        }
        void* cell = next_;
        next_ += bytes;
        return cell;
    }

    std::array<FreeCell*, LargestCell / Grain + 1> free_{};
    std::vector<char*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t spare_ = 0;
};

// Never destroyed: values of static objects may be freed after it would have gone.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

bool Pooled(std::size_t size)
{
    return QDX_VALUE_POOL != 0 && size != 0 && size <= LargestCell;
}

} // namespace

void* AllocateValueMemory(std::size_t size)
{
    return Pooled(size) ? ThePool().Take(size) : ::operator new(size);
}

void FreeValueMemory(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr)
        return;
    if (Pooled(size))
        ThePool().Give(memory, size);
    else
        ::operator delete(memory);
}

std::size_t SpareValueMemory()
{
    return QDX_VALUE_POOL != 0 ? ThePool().Spare() : 0;
}
