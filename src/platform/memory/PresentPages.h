// Memory taken from the system in whole pages that are present when the call returns. A first
// write to a fresh page costs a fault of its own; making a large block present in one call costs
// a fraction of that, which matters where a walk fills megabytes of new memory at once.
#pragma once

#include <cstddef>

namespace platform::memory {

// Zeroed, writable memory of at least `bytes`, a whole number of pages; throws std::bad_alloc
// when the system has none.
void* MapPresentPages(std::size_t bytes);
// As MapPresentPages, at an address that is a multiple of `alignment`, a power of two no smaller
// than the system's page.
void* MapPresentAlignedPages(std::size_t bytes, std::size_t alignment);
// Gives back what either call returned for the same byte count.
void UnmapPages(void* pages, std::size_t bytes) noexcept;

} // namespace platform::memory
