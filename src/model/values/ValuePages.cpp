/*
 * Hands out pages from mapped segments and takes them back, with one bit per page telling whether
 * the store has it. A caller tries TakeKept first and TakeMapped when that finds nothing; Put sets
 * the page's bit again, and GiveBackWholeSegments unmaps segments with all bits set. One lock
 * guards the sorted segments and the index where the search for a free page starts.
 */
#include "model/values/ValuePages.h"

#include "platform/memory/FreedMemory.h"
#include "platform/memory/PresentPages.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace valuepool {

namespace {

constexpr std::uint64_t AllFree = ~std::uint64_t{0};
static_assert(SegmentPages == 64, "a segment's free pages are the bits of one word");

} // namespace

std::vector<PageStore::Segment>::iterator PageStore::SegmentAfter(const char* address)
{
    return std::upper_bound(segments_.begin(), segments_.end(), address,
                            [](const char* a, const Segment& s) { return std::less<>()(a, s.base); });
}

char* PageStore::TakeKept()
{
    const std::lock_guard<std::mutex> hold(lock_);
    for (; firstFree_ < segments_.size(); ++firstFree_) {
        Segment& segment = segments_[firstFree_];
        if (segment.free != 0) {
            // The lowest set bit is the lowest free page, and the next line clears just that bit.
            // With bits 2 and 3 set, page 2 at base + 16384 goes out and bit 3 stays.
            const int page = std::countr_zero(segment.free);
            segment.free &= segment.free - 1;
            return segment.base + static_cast<std::size_t>(page) * PageBytes;
        }
    }
    return nullptr;
}

char* PageStore::TakeMapped()
{
    // A walk's values grow the pool while its helpers read documents, whose arenas keep what each
    // read freed; that goes back before more memory is mapped, now and then.
    platform::memory::KeepFreedHeapTopsShort();
    platform::memory::GiveBackFreedMemoryAtMostEvery(std::chrono::milliseconds(10));
    // Mapped without the lock, so other threads can take and put pages meanwhile. PageOf masks
    // cell addresses, which is why the base has to be a multiple of PageBytes.
    auto* base = static_cast<char*>(platform::memory::MapPresentAlignedPages(SegmentBytes, PageBytes));
    try {
        const std::lock_guard<std::mutex> hold(lock_);
        const auto at = SegmentAfter(base);
        const auto index = static_cast<std::size_t>(at - segments_.begin());
        // Page 0 is the one returned, so its bit starts cleared. This also keeps the segment from
        // being given back before held_ counts it.
        segments_.insert(at, Segment{base, AllFree & ~std::uint64_t{1}});
        firstFree_ = std::min(firstFree_, index);
    } catch (...) {
        platform::memory::UnmapPages(base, SegmentBytes);
        throw;
    }
    held_ += SegmentBytes;
    return base;
}

void PageStore::Put(const Page& page) noexcept
{
    const auto* address = reinterpret_cast<const char*>(&page);
    const std::lock_guard<std::mutex> hold(lock_);
    const auto after = SegmentAfter(address);
    // The page must have come from this store: then the segment before `after` contains it. An
    // address 24576 bytes past the base gives page 3.
    Segment& segment = *(after - 1);
    const auto n = static_cast<std::size_t>(address - segment.base) / PageBytes;
    segment.free |= std::uint64_t{1} << n;
    firstFree_ = std::min(firstFree_, static_cast<std::size_t>(after - segments_.begin()) - 1);
}

std::size_t PageStore::Spare()
{
    const std::lock_guard<std::mutex> hold(lock_);
    std::size_t pages = 0;
    for (const Segment& segment : segments_)
        pages += static_cast<std::size_t>(std::popcount(segment.free));
    return pages * PageBytes;
}

std::size_t PageStore::GiveBackWholeSegments()
{
    const std::lock_guard<std::mutex> hold(lock_);
    std::size_t released = 0;
    // The predicate runs exactly once per segment, so it can unmap and count as it goes.
    std::erase_if(segments_, [&released](const Segment& segment) {
        if (segment.free != AllFree)
            return false;
        platform::memory::UnmapPages(segment.base, SegmentBytes);
        released += SegmentBytes;
        return true;
    });
    // Erasing shifts the indexes, so the search starts over from the front and TakeKept moves it
    // on past full segments.
    firstFree_ = 0;
    held_ -= released;
    return released;
}

PageStore& ThePages()
{
    static PageStore* pages = new PageStore;
    return *pages;
}

} // namespace valuepool
