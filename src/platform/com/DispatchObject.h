// The IUnknown and IDispatch half of a late-bound class. T derives from DispatchObject<T> and
// gives `static const DispatchTable<T>& Members()`; a class with a dual interface passes that
// interface (derived from IDispatch) as Interface and lists its IID in
// `static constexpr IID InterfaceIds[]`.
#pragma once

#include "platform/com/DispatchTable.h"
#include "platform/com/Interfaces.h"

#include <atomic>
#include <memory>
#include <new>

namespace platform::com {

// Objects and server locks alive in this module (the program, or one server library).
std::atomic<long>& ModuleObjectCount();

template <class T, class Interface = IDispatch>
class DispatchObject : public Interface {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || IsOwnInterface(iid)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        const uint32_t left = --references_;
        if (left == 0)
            delete this; // the object owns itself through its reference count
        return left;
    }

    HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, LCID, DISPID* ids) override
    {
        return T::Members().GetIDsOfNames(iid, names, count, ids);
    }
    HRESULT Invoke(DISPID member, const IID& iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, uint32_t* argumentError) override
    {
        return T::Members().Invoke(static_cast<T&>(*this), member, iid, flags, params, result, exception,
                                   argumentError);
    }

protected:
    DispatchObject() { ++ModuleObjectCount(); }
    ~DispatchObject() override { --ModuleObjectCount(); }

private:
    static bool IsOwnInterface(const IID& iid)
    {
        if constexpr (requires { T::InterfaceIds; }) {
            for (const IID& own : T::InterfaceIds)
                if (own == iid)
                    return true;
        }
        return false;
    }

    std::atomic<uint32_t> references_{0};
};

// Creates an object with no references yet and asks it for the interface; the object is gone
// again when that fails.
template <class T, class... Args>
HRESULT CreateObject(const IID& iid, void** object, Args&&... args)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    T* created = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!created)
        return E_OUTOFMEMORY;
    created->AddRef();
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

// Hands a new object out as the result of a call through a dispatch table.
template <class T, class... Args>
HRESULT ReturnNewObject(DispatchCall& call, Args&&... args)
{
    IDispatch* object = nullptr;
    if (const HRESULT hr =
            CreateObject<T>(IID_IDispatch, reinterpret_cast<void**>(&object), std::forward<Args>(args)...);
        Failed(hr))
        return hr;
    call.SetResult(Variant(object)); // the variant takes its own reference
    object->Release();
    return S_OK;
}

} // namespace platform::com
