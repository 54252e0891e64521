// What the mail automation objects share: handing out objects and turning failures of the
// store into the caller's exception.
#pragma once

#include <string_view>
#include <utility>

#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/DispatchObject.h"
#include "platform/mail/objects/MailError.h"

namespace platform::mail {

inline constexpr std::string_view MailSource = "Quiddex Mail";

// Runs one member; a MailError becomes the caller's exception.
template <typename Fn>
platform::com::HRESULT Guarded(platform::com::DispatchCall& call, Fn&& fn)
{
    try {
        return fn();
    } catch (const MailError& e) {
        return call.Raise(MailSource, e.what());
    } catch (const std::exception& e) {
        return call.Raise(MailSource, e.what());
    }
}

template <class T, class... Args>
platform::com::HRESULT ReturnObject(platform::com::DispatchCall& call, Args&&... args)
{
    using namespace platform::com;
    ComPtr<IDispatch> object;
    if (const HRESULT hr = CreateObject<T>(IID_IDispatch, object.PutVoid(), std::forward<Args>(args)...); Failed(hr))
        return hr;
    call.SetResult(Variant(object.Get()));
    return S_OK;
}

// A 1-based index of a collection of `count`, else a MailError.
inline size_t CheckedIndex(int32_t index, size_t count)
{
    if (index < 1 || static_cast<size_t>(index) > count)
        throw MailError("the index " + std::to_string(index) + " is outside the collection");
    return static_cast<size_t>(index) - 1;
}

} // namespace platform::mail
