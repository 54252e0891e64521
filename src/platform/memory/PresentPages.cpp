#include "platform/memory/PresentPages.h"

#include <new>

#include <sys/mman.h>

namespace platform::memory {

void* MapPresentPages(std::size_t bytes)
{
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return pages;
}

void UnmapPages(void* pages, std::size_t bytes) noexcept
{
    if (pages != nullptr)
        ::munmap(pages, bytes);
}

} // namespace platform::memory
