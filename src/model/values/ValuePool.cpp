#include "model/values/ValuePool.h"

#include "model/values/ValuePages.h"

#include <array>
#include <atomic>
#include <memory>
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

namespace valuepool {

inline constexpr std::size_t Grain = 8;
inline constexpr std::size_t LargestCell = 496;

namespace {

constexpr std::size_t Sizes = LargestCell / Grain + 1;
static_assert(LargestCell * 16 <= PageBytes - HeaderBytes, "a page holds many cells of every size");

std::size_t CellBytes(std::size_t index)
{
    return index * Grain;
}

bool HasRoom(const Page& page)
{
    return page.free != nullptr || page.bump != page.end;
}

// Stands for "no page" where a pool has none of a size yet: it has no room, so the first take
// of the size goes the slow way.
Page& NoPage()
{
    static Page none;
    return none;
}

} // namespace

// The pages one thread takes cells from. Each size has a page it takes from now and a list of
// others with room; a page full to the last cell is in no list until a cell of it comes back.
class Pool {
public:
    Pool() { current_.fill(&NoPage()); }

    void* Take(std::size_t index)
    {
        Page& page = *current_[index];
        if (FreeCell* cell = page.free) {
            page.free = cell->next;
            ++page.used;
            spare_ -= CellBytes(index);
            return cell;
        }
        if (page.bump != page.end)
            return Carve(page);
        return TakeSlowly(index);
    }

    void Give(void* memory) noexcept
    {
        Page& page = PageOf(memory);
        auto* cell = static_cast<FreeCell*>(memory);
        if (page.owner == this)
            GiveOwn(page, cell);
        else
            GiveForeign(page, cell);
    }

    // Takes in the cells other threads gave back. Only the thread using the pool, or one that
    // holds the depot while the pool is idle, may call it.
    void TakeInForeignCells() noexcept
    {
        if (foreign_.load(std::memory_order_relaxed) == nullptr)
            return;
        Page* page = foreign_.exchange(nullptr, std::memory_order_acquire);
        while (page != nullptr) {
            // The link is read before the cells are taken: once they are, a thread giving the
            // next cell back links the page again.
            Page* next = page->remoteNext;
            FreeCell* cell = page->remote.exchange(nullptr, std::memory_order_acq_rel);
            while (cell != nullptr) {
                FreeCell* after = cell->next;
                GiveOwn(*page, cell);
                cell = after;
            }
            page = next;
        }
    }

    // Hands the store the pages taken from now that hold no value, so their segments can go.
    void PutBackEmptyPages() noexcept
    {
        for (Page*& page : current_)
            if (page != &NoPage() && page->used == 0) {
                spare_ -= PageBytes;
                ThePages().Put(*std::exchange(page, &NoPage()));
            }
    }

    // The bytes of this pool's pages that no value occupies: free cells, cells not carved yet and
    // what no cell fits in.
    std::size_t Spare() const { return spare_; }

private:
    void* Carve(Page& page)
    {
        void* cell = page.bump;
        page.bump += CellBytes(page.index);
        ++page.used;
        spare_ -= CellBytes(page.index);
        return cell;
    }

    void* TakeSlowly(std::size_t index)
    {
        TakeInForeignCells();
        if (!HasRoom(*current_[index])) {
            // The full page leaves the pool's view until one of its cells comes back.
            current_[index] = room_[index] != nullptr ? &Unlist(*room_[index]) : &FreshPage(index);
        }
        return Take(index);
    }

    Page& FreshPage(std::size_t index);

    void GiveOwn(Page& page, FreeCell* cell) noexcept
    {
        const bool hadRoom = HasRoom(page);
        cell->next = page.free;
        page.free = cell;
        spare_ += CellBytes(page.index);
        if (--page.used == 0)
            Emptied(page);
        else if (!hadRoom && &page != current_[page.index])
            List(page);
    }

    static void GiveForeign(Page& page, FreeCell* cell) noexcept
    {
        Pool& owner = *page.owner;
        FreeCell* head = page.remote.load(std::memory_order_relaxed);
        do {
            cell->next = head;
        } while (!page.remote.compare_exchange_weak(head, cell, std::memory_order_acq_rel, std::memory_order_relaxed));
        // The first foreign cell links the page for its owner; until the owner takes the cells
        // in, the page holds a value and stays the owner's.
        if (head == nullptr) {
            Page* first = owner.foreign_.load(std::memory_order_relaxed);
            do {
                page.remoteNext = first;
            } while (!owner.foreign_.compare_exchange_weak(first, &page, std::memory_order_release,
                                                           std::memory_order_relaxed));
        }
    }

    // A page no value occupies is whole again: the one taken from now is filled from its start
    // once more, any other goes back to the store.
    void Emptied(Page& page) noexcept
    {
        if (&page == current_[page.index]) {
            page.free = nullptr;
            page.bump = FirstCell(page);
            return;
        }
        if (page.listed)
            Unlist(page);
        spare_ -= PageBytes;
        ThePages().Put(page);
    }

    void List(Page& page) noexcept
    {
        Page*& head = room_[page.index];
        page.prev = nullptr;
        page.next = head;
        if (head != nullptr)
            head->prev = &page;
        head = &page;
        page.listed = true;
    }

    Page& Unlist(Page& page) noexcept
    {
        (page.prev != nullptr ? page.prev->next : room_[page.index]) = page.next;
        if (page.next != nullptr)
            page.next->prev = page.prev;
        page.listed = false;
        return page;
    }

    std::array<Page*, Sizes> current_{};
    std::array<Page*, Sizes> room_{};
    std::size_t spare_ = 0;
    std::atomic<Page*> foreign_{nullptr}; // pages with cells other threads gave back
};

namespace {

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
        for (Pool* pool : idle_) {
            pool->TakeInForeignCells();
            spare += pool->Spare();
        }
        return spare;
    }

    // The cells other threads gave back to idle pools, and the pages that leaves empty, go where
    // any thread finds them: a walk's pool sits idle while the thread closing its result frees it.
    void TakeInIdleCells() noexcept
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (Pool* pool : idle_) {
            pool->TakeInForeignCells();
            pool->PutBackEmptyPages();
        }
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

} // namespace

Page& Pool::FreshPage(std::size_t index)
{
    char* base = ThePages().TakeKept();
    if (base == nullptr) {
        TheDepot().TakeInIdleCells();
        base = ThePages().TakeKept();
    }
    if (base == nullptr)
        base = ThePages().TakeMapped();
    Page& page = *std::construct_at(reinterpret_cast<Page*>(base));
    page.owner = this;
    page.index = static_cast<std::uint32_t>(index);
    page.bump = FirstCell(page);
    page.end = page.bump + (PageBytes - HeaderBytes) / CellBytes(index) * CellBytes(index);
    spare_ += PageBytes;
    return page;
}

} // namespace valuepool

namespace {

using valuepool::Pool;
using valuepool::TheDepot;

// Each thread takes a pool of its own and hands it back when it ends, so the worker threads of
// a walk reuse the pools of the walks before; a cell freed on another thread than the one that
// took it goes back to its page, in the pool of the thread that took it. The pointer has no
// destructor: values freed while a thread ends, after it gave its pool back, take a pool again.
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

std::size_t IndexOf(std::size_t size)
{
    return (size + valuepool::Grain - 1) / valuepool::Grain;
}

bool Pooled(std::size_t size)
{
    return QDX_VALUE_POOL != 0 && size != 0 && size <= valuepool::LargestCell;
}

} // namespace

void* AllocateValueMemory(std::size_t size)
{
    return Pooled(size) ? ThePool().Take(IndexOf(size)) : ::operator new(size);
}

void FreeValueMemory(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr)
        return;
    if (Pooled(size))
        ThePool().Give(memory);
    else
        ::operator delete(memory);
}

std::size_t SpareValueMemory()
{
    if (QDX_VALUE_POOL == 0)
        return 0;
    valuepool::Pool& own = ThePool();
    own.TakeInForeignCells();
    return own.Spare() + TheDepot().Spare() + valuepool::ThePages().Spare();
}

std::size_t HeldValueMemory()
{
    return valuepool::ThePages().Held();
}

std::size_t GiveBackFreeValueBlocks()
{
    if (QDX_VALUE_POOL == 0)
        return 0;
    // The pools other threads use now are not ours to look into: their pages stay with them.
    valuepool::Pool& own = ThePool();
    own.TakeInForeignCells();
    own.PutBackEmptyPages();
    TheDepot().TakeInIdleCells();
    return valuepool::ThePages().GiveBackWholeSegments();
}
