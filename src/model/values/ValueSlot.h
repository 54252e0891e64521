// The holder of one value in an attribute object: it owns the value as OwnedPtr does, in one word,
// or reads a value shared by many objects (Lent). An object holds a dozen slots and more, and a
// walk makes one object per entry.
#pragma once

#include "model/values/PropertyValue.h"
#include "shared/base/OwnedPtr.h"

#include <cstdint>
#include <utility>

class ValueSlot {
public:
    ValueSlot() = default;
    ValueSlot(OwnedPtr<PropertyValue>&& value) noexcept : bits_(Owned(value.Release())) {}
    ValueSlot(ValueSlot&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    ValueSlot& operator=(ValueSlot&& other) noexcept
    {
        if (this != &other) {
            Drop();
            bits_ = std::exchange(other.bits_, 0);
        }
        return *this;
    }
    ValueSlot& operator=(OwnedPtr<PropertyValue>&& value) noexcept
    {
        Replace(value.Release());
        return *this;
    }
    ValueSlot(const ValueSlot&) = delete;
    ValueSlot& operator=(const ValueSlot&) = delete;
    ~ValueSlot() { Drop(); }

    // A slot that reads `shared` without owning it: one value many objects hold alike, which
    // outlives them and is never changed. Whoever may change the slot's value makes it its own
    // first (the objects' GetSlot does).
    static ValueSlot Lent(const PropertyValue& shared) noexcept
    {
        ValueSlot slot;
        slot.bits_ = reinterpret_cast<std::uintptr_t>(&shared) | LentBit;
        return slot;
    }
    bool IsLent() const noexcept { return (bits_ & LentBit) != 0; }

    // Nothing happens when `value` is the held one; otherwise the held value is deleted first.
    void Reset(PropertyValue* value = nullptr) noexcept { Replace(value); }
    void Replace(PropertyValue* value) noexcept
    {
        if (value != Get()) {
            Drop();
            bits_ = Owned(value);
        }
    }

    PropertyValue* Get() const noexcept { return reinterpret_cast<PropertyValue*>(bits_ & ~LentBit); }
    PropertyValue* operator->() const noexcept { return Get(); }
    PropertyValue& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return bits_ != 0; }

private:
    // Values are aligned to eight bytes: the lowest bit of the address marks a lent one.
    static constexpr std::uintptr_t LentBit = 1;
    static std::uintptr_t Owned(PropertyValue* value) noexcept { return reinterpret_cast<std::uintptr_t>(value); }
    void Drop() noexcept
    {
        if (!IsLent())
            delete Get();
        bits_ = 0;
    }

    std::uintptr_t bits_ = 0;
};
