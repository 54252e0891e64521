// A standard allocator over the value pool, for the small containers an attribute object keeps
// for its whole life: their blocks then lie with the object's values, not in the heap arena of the
// thread that made them, among the buffers its reading freed.
#pragma once

#include "model/values/ValuePool.h"

#include <cstddef>
#include <limits>
#include <new>

template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateValueMemory(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { FreeValueMemory(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};
