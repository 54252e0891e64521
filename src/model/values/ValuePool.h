// The memory of attribute values, their texts, the attribute objects and the tree nodes. A walk
// makes a dozen small values per entry; taking them from pages of equal-sized cells spares each
// one the allocator's own header and rounding, and a freed cell serves the next value of its size.
// Larger objects go to the ordinary heap.
// Each thread takes cells from a pool of its own, so walks on worker threads need no lock.
// Builds with the address sanitizer use the ordinary heap, so that every value stays checked.
#pragma once

#include <cstddef>

void* AllocateValueMemory(std::size_t size);
void FreeValueMemory(void* memory, std::size_t size) noexcept;

// The bytes of the blocks that no value occupies now: kept for the next values, not by any.
std::size_t SpareValueMemory();
// The bytes of all segments taken from the system; they are not part of the ordinary heap.
std::size_t HeldValueMemory();
// Hands the segments no value occupies back to the system and returns their bytes; called when a
// result is gone. Pages of pools another thread is using now stay with them.
std::size_t GiveBackFreeValueBlocks();
