/*
 * Takes whole pages from mmap and gives them back with munmap; an aligned block is cut out of a
 * larger mapping, so that UnmapPages needs only the byte count asked for.
 */
#include "platform/memory/PresentPages.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace platform::memory {

void* MapPresentPages(std::size_t bytes)
{
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return pages;
}

void* MapPresentAlignedPages(std::size_t bytes, std::size_t alignment)
{
    const auto systemPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (alignment <= systemPage)
        return MapPresentPages(bytes);
    // Mapped with room to spare, the ends outside the aligned run go back at once.
    const std::size_t extra = alignment - systemPage;
    auto* mapped = static_cast<char*>(MapPresentPages(bytes + extra));
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    // With 4 KiB pages and an alignment of 16 KiB, extra is 12 KiB; a mapping 8 KiB past a
    // boundary loses 8 KiB in front and 4 KiB behind. The mapping starts on a page, so head never
    // exceeds extra.
    const std::size_t head = (alignment - address % alignment) % alignment;
    if (head != 0)
        ::munmap(mapped, head);
    if (extra != head)
        ::munmap(mapped + head + bytes, extra - head);
    return mapped + head;
}

void UnmapPages(void* pages, std::size_t bytes) noexcept
{
    if (pages != nullptr)
        ::munmap(pages, bytes);
}

} // namespace platform::memory
