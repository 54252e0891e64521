// Owns an object of a type that the Anchor only names. The code that hands the object over knows
// its type and supplies how it is deleted, so the Anchor deletes it without knowing it.
#pragma once

#include <memory>

template <typename T>
class HeldObject {
public:
    HeldObject() = default;

    // Takes ownership of object (null allowed), deleting what was held before.
    template <typename U>
    void Reset(U* object)
    {
        held_ = Holder(object, [](T* p) { delete static_cast<U*>(p); });
    }
    void Reset(std::nullptr_t = nullptr) { held_.reset(); }

    // Gives up ownership without deleting.
    [[nodiscard]] T* Release() noexcept { return held_.release(); }

    T* Get() const noexcept { return held_.get(); }
    T* operator->() const noexcept { return held_.get(); }
    explicit operator bool() const noexcept { return held_ != nullptr; }

private:
    using Holder = std::unique_ptr<T, void (*)(T*)>;
    Holder held_{nullptr, [](T*) {}};
};
