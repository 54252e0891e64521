/*
 * Creates a COM object, runs it and queries it for the wanted interface, stopping at the first
 * failing step.
 */
#include "shared/automation/LibraryBinding.h"

#include "platform/com/ClassRegistry.h"

using namespace platform::com;

HRESULT BindLibraryClass(const CLSID& classId, const IID& interfaceId, ComPtr<IDispatch>& bound)
{
    // Emptied first, so an early return can't leave the caller holding the interface of a former
    // binding.
    bound.Reset();
    ComPtr<IUnknown> unknown;
    if (const HRESULT hr =
            CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                             IID_IUnknown, unknown.PutVoid());
        Failed(hr))
        return hr;
    if (const HRESULT hr = OleRun(unknown.Get()); Failed(hr))
        return hr;
    const HRESULT hr = unknown->QueryInterface(interfaceId, bound.PutVoid());
    if (Failed(hr))
        bound.Reset();
    return hr;
}
