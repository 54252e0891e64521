// An owning holder: the one place that deletes the object it holds (through its virtual destructor).
#pragma once

#include "shared/base/Base.h"

#include <type_traits>
#include <utility>

template <typename T>
class OwnedPtr : public Base {
public:
    OwnedPtr() = default;
    // Takes ownership of `object` (null allowed).
    explicit OwnedPtr(T* object) : held(object) {}
    OwnedPtr(std::nullptr_t) {}

    OwnedPtr(OwnedPtr&& other) noexcept : held(other.Release()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OwnedPtr(OwnedPtr<U>&& other) noexcept : held(other.Release())
    {}
    OwnedPtr& operator=(OwnedPtr&& other) noexcept
    {
        if (this != &other)
            Replace(other.Release());
        return *this;
    }
    OwnedPtr(const OwnedPtr&) = delete;
    OwnedPtr& operator=(const OwnedPtr&) = delete;

    ~OwnedPtr() override { delete held; }

    // Nothing happens when `object` is the held one; otherwise the held object is deleted first.
    void Reset(T* object = nullptr)
    {
        if (object != held)
            Replace(object);
    }

    // Deletes the held object and keeps `object` in its place.
    void Replace(T* object)
    {
        if (object == held)
            return; // deleting it would leave the holder dangling
        T* old = std::exchange(held, object);
        delete old;
    }

    // Gives up ownership without deleting.
    [[nodiscard]] T* Release() noexcept { return std::exchange(held, nullptr); }

    T* Get() const noexcept { return held; }
    T* operator->() const noexcept { return held; }
    T& operator*() const noexcept { return *held; }
    explicit operator bool() const noexcept { return held != nullptr; }

private:
    T* held = nullptr;
};

// A new object of type U in a holder of type T (U derives from T or is T).
template <typename T, typename U = T, typename... Args>
OwnedPtr<T> MakeOwned(Args&&... args)
{
    return OwnedPtr<T>(new U(std::forward<Args>(args)...));
}
