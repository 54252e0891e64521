#include "model/values/ValuePool.h"

#include "model/values/ValueBlocks.h"
#include "platform/memory/PresentPages.h"

#include <algorithm>
#include <array>
#include <atomic>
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
// A pool's blocks double from the first size to the largest, so a thread that makes a few values
// holds little and one that makes a large result takes its memory in few calls.
constexpr std::size_t FirstBlockBytes = 64 * 1024;
constexpr std::size_t LargestBlockBytes = 1024 * 1024;

struct FreeCell {
    FreeCell* next;
};

// Free cells move between pools in chains of this many: values made on worker threads are often
// freed on another, and without the move that thread's pool would keep growing while the workers
// carve fresh blocks for each walk.
constexpr std::size_t ChainCells = 256;
// Cells of one grain have no room for the link between chains; they stay where they are freed.
constexpr std::size_t SmallestMovedIndex = 2;

// A chain lies in its own free cells: the first holds the link to the next chain.
struct Chain {
    FreeCell* cells;
    Chain* next;
};

// The chains no pool holds, one list for each cell size. Never destroyed, as the depot below.
class ChainStore {
public:
    void Put(std::size_t index, FreeCell* cells) noexcept
    {
        const std::lock_guard<std::mutex> hold(lock_);
        PutLocked(index, cells);
    }

    FreeCell* Take(std::size_t index)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        Chain* chain = chains_[index];
        if (chain == nullptr)
            return nullptr;
        chains_[index] = chain->next;
        --counts_[index];
        return reinterpret_cast<FreeCell*>(chain);
    }

    std::size_t Spare()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        std::size_t spare = 0;
        for (std::size_t index = 0; index < counts_.size(); ++index)
            spare += counts_[index] * ChainCells * index * Grain;
        return spare;
    }

    // What follows runs with Lock() held.
    std::mutex& Lock() { return lock_; }

    void TallyFree(valuepool::FreeTally& tally) const
    {
        for (std::size_t index = SmallestMovedIndex; index < chains_.size(); ++index)
            for (const Chain* chain = chains_[index]; chain != nullptr; chain = chain->next)
                for (auto* cell = reinterpret_cast<const FreeCell*>(chain); cell != nullptr; cell = cell->next)
                    tally.Add(cell, index * Grain);
    }

    // The cells of the blocks that go are dropped and the others chained again; a last short
    // chain of a size goes to `leftovers`.
    template <typename Leftovers>
    void DropReleased(valuepool::FreeTally& tally, Leftovers leftovers)
    {
        for (std::size_t index = SmallestMovedIndex; index < chains_.size(); ++index) {
            Chain* chain = std::exchange(chains_[index], nullptr);
            counts_[index] = 0;
            FreeCell* first = nullptr;
            FreeCell* last = nullptr;
            std::size_t cells = 0;
            while (chain != nullptr) {
                Chain* nextChain = chain->next;
                for (auto* cell = reinterpret_cast<FreeCell*>(chain); cell != nullptr;) {
                    FreeCell* nextCell = cell->next;
                    if (!tally.Released(cell)) {
                        cell->next = nullptr;
                        (last != nullptr ? last->next : first) = cell;
                        last = cell;
                        if (++cells == ChainCells) {
                            PutLocked(index, first);
                            first = last = nullptr;
                            cells = 0;
                        }
                    }
                    cell = nextCell;
                }
                chain = nextChain;
            }
            if (cells != 0)
                leftovers(index, first, last, cells);
        }
    }

private:
    void PutLocked(std::size_t index, FreeCell* cells) noexcept
    {
        auto* chain = reinterpret_cast<Chain*>(cells);
        chain->next = chains_[index];
        chains_[index] = chain;
        ++counts_[index];
    }

    std::mutex lock_;
    std::array<Chain*, LargestCell / Grain + 1> chains_{};
    std::array<std::size_t, LargestCell / Grain + 1> counts_{};
};

ChainStore& TheChains()
{
    static ChainStore* chains = new ChainStore;
    return *chains;
}

std::atomic<std::size_t> heldBytes{0};

class Pool {
public:
    void* Take(std::size_t size)
    {
        const std::size_t index = IndexOf(size);
        if (free_[index] == nullptr && index >= SmallestMovedIndex) {
            free_[index] = TheChains().Take(index);
            if (free_[index] != nullptr) {
                counts_[index] = ChainCells;
                spare_ += ChainCells * CellBytes(index);
            }
        }
        if (FreeCell* cell = free_[index]) {
            free_[index] = cell->next;
            // Freed cells lie anywhere and are seldom in the cache: fetching the next one now
            // spares the next value of the size a wait on memory for its link.
            if (cell->next != nullptr)
                __builtin_prefetch(cell->next, 1);
            --counts_[index];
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
        if (++counts_[index] >= 2 * ChainCells && index >= SmallestMovedIndex)
            PutChain(index);
    }

    std::size_t Spare() const { return spare_ + static_cast<std::size_t>(end_ - next_); }

    // The free cells and the part of the block not carved yet.
    void TallyFree(valuepool::FreeTally& tally) const
    {
        for (std::size_t index = 1; index < free_.size(); ++index)
            for (const FreeCell* cell = free_[index]; cell != nullptr; cell = cell->next)
                tally.Add(cell, CellBytes(index));
        if (next_ != end_)
            tally.Add(next_, static_cast<std::size_t>(end_ - next_));
    }

    // Drops the cells of the blocks that go; a block being carved that goes is left.
    void DropReleased(valuepool::FreeTally& tally)
    {
        spare_ = 0;
        for (std::size_t index = 1; index < free_.size(); ++index) {
            FreeCell** link = &free_[index];
            counts_[index] = 0;
            while (FreeCell* cell = *link) {
                if (tally.Released(cell)) {
                    *link = cell->next;
                } else {
                    link = &cell->next;
                    ++counts_[index];
                }
            }
            spare_ += counts_[index] * CellBytes(index);
        }
        if (next_ != end_ && tally.Released(next_))
            next_ = end_ = nullptr;
    }

    // Cells `first` to `last` linked, joined to the free ones of their size.
    void AddCells(std::size_t index, FreeCell* first, FreeCell* last, std::size_t cells) noexcept
    {
        last->next = free_[index];
        free_[index] = first;
        counts_[index] += cells;
        spare_ += cells * CellBytes(index);
    }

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
            NewBlock();
        }
        void* cell = next_;
        next_ += bytes;
        return cell;
    }

    // The newest cells of the size go to the store; the pool keeps as many.
    void PutChain(std::size_t index) noexcept
    {
        FreeCell* first = free_[index];
        FreeCell* last = first;
        for (std::size_t i = 1; i < ChainCells; ++i)
            last = last->next;
        free_[index] = last->next;
        last->next = nullptr;
        counts_[index] -= ChainCells;
        spare_ -= ChainCells * CellBytes(index);
        TheChains().Put(index, first);
    }

    // Its pages are present from the start: a walk filling the block would otherwise wait on
    // a fault for each of them.
    void NewBlock()
    {
        auto* block = static_cast<char*>(platform::memory::MapPresentPages(blockBytes_));
        try {
            valuepool::TheBlocks().Add(block, blockBytes_);
        } catch (...) {
            platform::memory::UnmapPages(block, blockBytes_);
            throw;
        }
        next_ = block;
        heldBytes += blockBytes_;
        end_ = next_ + blockBytes_;
        blockBytes_ = std::min(blockBytes_ * 2, LargestBlockBytes);
    }

    std::array<FreeCell*, LargestCell / Grain + 1> free_{};
    std::array<std::size_t, LargestCell / Grain + 1> counts_{};
    std::size_t blockBytes_ = FirstBlockBytes;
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

    // With Lock() held.
    std::mutex& Lock() { return lock_; }
    const std::vector<Pool*>& Idle() const { return idle_; }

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
    return QDX_VALUE_POOL != 0 ? ThePool().Spare() + TheDepot().Spare() + TheChains().Spare() : 0;
}

std::size_t HeldValueMemory()
{
    return heldBytes;
}

std::size_t GiveBackFreeValueBlocks()
{
    if (QDX_VALUE_POOL == 0)
        return 0;
    // The pools a thread uses now are not ours to walk: their blocks stay. The locks are taken
    // in this order only; a pool's own calls take one of them at a time.
    Pool& own = ThePool();
    Depot& depot = TheDepot();
    ChainStore& chains = TheChains();
    valuepool::BlockList& blocks = valuepool::TheBlocks();
    const std::scoped_lock hold(depot.Lock(), chains.Lock(), blocks.Lock());
    std::vector<Pool*> pools = depot.Idle();
    pools.push_back(&own);
    valuepool::FreeTally tally(blocks.Blocks());
    for (const Pool* pool : pools)
        pool->TallyFree(tally);
    chains.TallyFree(tally);
    if (!tally.Settle())
        return 0;
    for (Pool* pool : pools)
        pool->DropReleased(tally);
    chains.DropReleased(tally, [&own](std::size_t index, FreeCell* first, FreeCell* last, std::size_t cells) {
        own.AddCells(index, first, last, cells);
    });
    const std::size_t released = blocks.Release(tally.ReleasedBlocks());
    heldBytes -= released;
    return released;
}
