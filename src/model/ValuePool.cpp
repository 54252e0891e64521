#include "model/ValuePool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <utility>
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

// The pools not in use by a thread. Never destroyed: values of static objects may be freed after
// it would have gone.
class Depot {
public:
    Pool* Take()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (idle_.empty())
            return new Pool;
        Pool* pool = idle_.back();
        idle_.pop_back();
        return pool;
    }

    void Give(Pool* pool)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        idle_.push_back(pool);
    }

    std::size_t Spare()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        std::size_t spare = 0;
        for (const Pool* pool : idle_)
            spare += pool->Spare();
        return spare;
    }

private:
    std::mutex lock_;
    std::vector<Pool*> idle_;
};

Depot& TheDepot()
{
    static Depot* depot = new Depot;
    return *depot;
}

// Each thread takes a pool of its own and hands it back when it ends, so the worker threads of
// a walk reuse the pools of the walks before; a cell freed on another thread than the one that
// took it joins that thread's pool. The pointer has no destructor: values freed while a thread
// ends, after it gave its pool back, take a pool again.
thread_local Pool* threadPool = nullptr;

struct PoolReturn {
    ~PoolReturn()
    {
        if (threadPool != nullptr)
            TheDepot().Give(std::exchange(threadPool, nullptr));
    }
};
thread_local PoolReturn poolReturn;

Pool& ThePool()
{
    if (threadPool == nullptr) {
        threadPool = TheDepot().Take();
        [[maybe_unused]] PoolReturn& armed = poolReturn;
    }
    return *threadPool;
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
    return QDX_VALUE_POOL != 0 ? ThePool().Spare() + TheDepot().Spare() : 0;
}
