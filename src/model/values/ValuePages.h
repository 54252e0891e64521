// The pages of the value pool. A page holds cells of one size and belongs to the pool that takes
// them; it lies at a multiple of its size, so a cell finds its page from its address alone, and a
// value freed on any thread goes back to the page it came from. A page whose values are all gone
// is whole again: the next values fill it in order, and a segment of whole pages can go back to
// the system without a look at any cell.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace valuepool {

inline constexpr std::size_t PageBytes = 8 * 1024;
inline constexpr std::size_t SegmentPages = 64;
inline constexpr std::size_t SegmentBytes = PageBytes * SegmentPages;

struct FreeCell {
    FreeCell* next;
};

class Pool;

struct alignas(64) Page {
    // The owner's thread alone touches these.
    FreeCell* free = nullptr; // cells given back
    char* bump = nullptr;     // cells never handed out lie from here to `end`
    char* end = nullptr;
    Pool* owner = nullptr;
    Page* prev = nullptr; // among the owner's pages of this size that have room
    Page* next = nullptr;
    std::uint32_t used = 0; // cells out, as far as the owner knows
    std::uint32_t index = 0;
    bool listed = false;
    // Cells other threads gave back, and the owner's list of pages holding some: on a line of
    // their own, as other threads write them.
    alignas(64) std::atomic<FreeCell*> remote{nullptr};
    Page* remoteNext = nullptr;
};

inline constexpr std::size_t HeaderBytes = sizeof(Page);
static_assert(HeaderBytes <= 128 && PageBytes % alignof(Page) == 0);

inline Page& PageOf(const void* cell)
{
    return *reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(cell) & ~std::uintptr_t{PageBytes - 1});
}

// Where the cells of a page begin, after its header.
inline char* FirstCell(Page& page)
{
    return reinterpret_cast<char*>(&page) + HeaderBytes;
}

// The segments taken from the system and which of their pages no pool holds. Whole pages are
// handed out lowest address first, so the values of one walk lie together. Never destroyed, as
// the pool's other statics.
class PageStore {
public:
    // A whole page, or null when every page of every segment is held.
    char* TakeKept();
    // A page of a segment mapped for it; throws std::bad_alloc when the system has no memory.
    char* TakeMapped();
    void Put(const Page& page) noexcept;

    std::size_t Spare();
    std::size_t Held() const { return held_; }
    // Unmaps the segments none of whose pages a pool holds; returns their bytes.
    std::size_t GiveBackWholeSegments();

private:
    struct Segment {
        char* base;
        std::uint64_t free; // bit n: page n is with the store
    };

    // The first segment above `address`; with the lock held.
    std::vector<Segment>::iterator SegmentAfter(const char* address);

    std::mutex lock_;
    std::vector<Segment> segments_; // by address
    std::size_t firstFree_ = 0;     // no segment before it has a free page
    std::atomic<std::size_t> held_{0};
};

PageStore& ThePages();

} // namespace valuepool
