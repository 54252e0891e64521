// The holder of one value in an attribute object: it owns the value as OwnedPtr does, in one word.
// An object holds a dozen slots and more, and a walk makes one object per entry.
#pragma once

#include "model/values/PropertyValue.h"
#include "shared/base/OwnedPtr.h"

#include <utility>

class ValueSlot {
public:
    ValueSlot() = default;
    ValueSlot(OwnedPtr<PropertyValue>&& value) noexcept : held_(value.Release()) {}
    ValueSlot(ValueSlot&& other) noexcept : held_(other.Release()) {}
    ValueSlot& operator=(ValueSlot&& other) noexcept
    {
        if (this != &other)
            Replace(other.Release());
        return *this;
    }
    ValueSlot& operator=(OwnedPtr<PropertyValue>&& value) noexcept
    {
        Replace(value.Release());
        return *this;
    }
    ValueSlot(const ValueSlot&) = delete;
    ValueSlot& operator=(const ValueSlot&) = delete;
    ~ValueSlot() { delete held_; }

    // Nothing happens when `value` is the held one; otherwise the held value is deleted first.
    void Reset(PropertyValue* value = nullptr) noexcept { Replace(value); }
    void Replace(PropertyValue* value) noexcept
    {
        if (value != held_)
            delete std::exchange(held_, value);
    }
    [[nodiscard]] PropertyValue* Release() noexcept { return std::exchange(held_, nullptr); }

    PropertyValue* Get() const noexcept { return held_; }
    PropertyValue* operator->() const noexcept { return held_; }
    PropertyValue& operator*() const noexcept { return *held_; }
    explicit operator bool() const noexcept { return held_ != nullptr; }

private:
    PropertyValue* held_ = nullptr;
};
