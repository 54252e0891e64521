// The base of objects shared by several holders. The holder that drops the last reference
// deletes the object. The count is 32 bits wide, so it cannot wrap in practice. It is atomic:
// the searches hold references from worker threads, and a shared object may be reached from two.
#pragma once

#include "shared/base/Base.h"

#include <atomic>
#include <cstdint>
#include <utility>

class RefCounted : public Base {
public:
    std::uint32_t ReferenceCount() const noexcept { return count.load(std::memory_order_relaxed); }
    void AddReference() noexcept { count.fetch_add(1, std::memory_order_relaxed); }

    // Drops one reference of `object` (null allowed) and deletes it when that was the last one.
    // Returns the references left.
    static std::uint32_t DropReference(RefCounted* object) noexcept;

protected:
    RefCounted() = default;
    // A copy is a new object: nobody holds it yet.
    RefCounted(const RefCounted& other) : Base(other) {}
    RefCounted& operator=(const RefCounted&) { return *this; }

private:
    std::atomic<std::uint32_t> count{0};
};

// A holder of one reference to a counted object.
template <typename T>
class CountedRef {
public:
    CountedRef() = default;
    // Takes a new reference to `object` (null allowed).
    explicit CountedRef(T* object) : held(object)
    {
        if (held)
            held->AddReference();
    }
    CountedRef(const CountedRef& other) : CountedRef(other.held) {}
    CountedRef(CountedRef&& other) noexcept : held(std::exchange(other.held, nullptr)) {}
    CountedRef& operator=(CountedRef other) noexcept
    {
        std::swap(held, other.held);
        return *this;
    }
    ~CountedRef() { RefCounted::DropReference(held); }

    void Reset(T* object = nullptr) { *this = CountedRef(object); }

    T* Get() const noexcept { return held; }
    T* operator->() const noexcept { return held; }
    T& operator*() const noexcept { return *held; }
    explicit operator bool() const noexcept { return held != nullptr; }

private:
    T* held = nullptr;
};
