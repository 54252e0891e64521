// Holds one reference on an interface and releases it at the end of its life.
#pragma once

#include "platform/com/Interfaces.h"

#include <utility>

namespace platform::com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes one more reference on the interface.
    explicit ComPtr(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference the caller owned.
    static ComPtr Attach(T* object)
    {
        ComPtr out;
        out.object_ = object;
        return out;
    }
    T* Detach() { return std::exchange(object_, nullptr); }
    void Reset()
    {
        if (T* object = std::exchange(object_, nullptr))
            object->Release();
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Releases the current reference and hands out the slot for an out argument.
    T** Put()
    {
        Reset();
        return &object_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // QueryInterface for another interface of the same object.
    template <class U>
    HRESULT As(ComPtr<U>& out, const IID& iid = InterfaceId<U>::value) const
    {
        if (!object_) {
            out.Reset();
            return E_POINTER;
        }
        return object_->QueryInterface(iid, out.PutVoid());
    }

private:
    T* object_ = nullptr;
};

} // namespace platform::com
