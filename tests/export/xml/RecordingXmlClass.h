// A stand-in for the export library's XML class, registered as a built-in class by the tests of
// the exports that drive it.
#pragma once

#include "shared/automation/XmlLibrary.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchObject.h"
#include "platform/text/Utf.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace exporttest {

using namespace platform::com;

// A stand-in for the library's class: every put is recorded in order and the method returns the
// result it is given.
class RecordingClass final : public IDispatch {
public:
    static inline std::vector<std::pair<std::string, std::string>> puts;
    static inline int16_t result = 0;
    static inline std::vector<std::string> calls; // the methods called, in order

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == XmlLibraryInterfaceId) {
            *object = this;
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
            delete this; // owned by its reference count
        return left;
    }
    HRESULT GetIDsOfNames(const IID&, const OLECHAR* const* names, uint32_t, LCID, DISPID* ids) override
    {
        const std::string name = platform::text::Utf16ToUtf8(names[0]);
        auto found = ids_.try_emplace(name, static_cast<DISPID>(ids_.size() + 1)).first;
        names_[found->second] = name;
        *ids = found->second;
        return S_OK;
    }
    HRESULT Invoke(DISPID member, const IID&, LCID, WORD flags, DISPPARAMS* params, VARIANT* out, EXCEPINFO*,
                   uint32_t*) override
    {
        if (flags & DISPATCH_PROPERTYPUT) {
            puts.emplace_back(names_[member], BstrToUtf8(params->rgvarg[0].bstrVal));
            return S_OK;
        }
        calls.push_back(names_[member]);
        if (out) {
            out->vt = VT_I2;
            out->iVal = result;
        }
        return S_OK;
    }

private:
    uint32_t references_ = 0;
    std::map<std::string, DISPID> ids_;
    std::map<DISPID, std::string> names_;
};

inline HRESULT CreateRecording(const IID& iid, void** object)
{
    auto* created = new RecordingClass(); // owned by its reference count from here
    created->AddRef();
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

} // namespace exporttest
