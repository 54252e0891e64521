// A "Word.Application" that counts: it stands in front of the real Word layer, counts every name
// lookup and every call by member name, wraps every object it hands out, and refuses the members
// a test names.
#pragma once

#include <atomic>
#include <map>
#include <set>
#include <string>

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/office/word/WordAutomation.h"

// Shared by all wrappers through CountingLog. Lookups fill `names`, which Invoke needs because a
// call carries only the member's id. Tests put names in `refused` to make those calls fail.
struct CountingWordLog {
    std::map<std::u16string, int> lookups;
    std::map<std::u16string, int> calls;
    std::set<std::u16string> refused;
    std::map<platform::com::DISPID, std::u16string> names;
};

CountingWordLog& CountingLog();

class CountingDispatch final : public platform::com::IDispatch {
public:
    explicit CountingDispatch(platform::com::IDispatch* inner) : inner_(inner) {}

    platform::com::HRESULT QueryInterface(const platform::com::IID& iid, void** object) override
    {
        using namespace platform::com;
        // Answering these two interfaces itself keeps the caller on the wrapper; handing out the
        // inner pointer would let later calls go uncounted.
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, object); // the layer finds its own objects behind us
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        // The count is kept in a local because the object may be gone by the time it is returned.
        const uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    platform::com::HRESULT GetIDsOfNames(const platform::com::IID& iid, const platform::com::OLECHAR* const* names,
                                         uint32_t count, platform::com::LCID lcid, platform::com::DISPID* ids) override
    {
        // The first name is the member, any others are its parameters. Counting comes before the
        // inner call, so failed lookups count too.
        ++CountingLog().lookups[names[0]];
        const auto hr = inner_->GetIDsOfNames(iid, names, count, lcid, ids);
        if (platform::com::Succeeded(hr))
            CountingLog().names[ids[0]] = names[0];
        return hr;
    }
    platform::com::HRESULT Invoke(platform::com::DISPID member, const platform::com::IID& iid, platform::com::LCID lcid,
                                  platform::com::WORD flags, platform::com::DISPPARAMS* params,
                                  platform::com::VARIANT* result, platform::com::EXCEPINFO* exception,
                                  uint32_t* argumentError) override
    {
        using namespace platform::com;
        const std::u16string name = CountingLog().names[member];
        // Counted before the refusal below, so refused calls show up in the log as well.
        ++CountingLog().calls[name];
        if (CountingLog().refused.count(name)) {
            // The caller may pass no exception record; when it does, it takes over the string and
            // has to free it.
            if (exception)
                exception->bstrDescription = SysAllocString(u"The member was refused.");
            return DISP_E_EXCEPTION;
        }
        const HRESULT hr = inner_->Invoke(member, iid, lcid, flags, params, result, exception, argumentError);
        if (Succeeded(hr) && result && result->vt == VT_DISPATCH && result->pdispVal) {
            // The wrapper takes its own reference to the inner object before the result's
            // reference is released, so the object cannot die in between. AddRef gives the caller
            // the one reference it expects.
            IDispatch* wrapped = new CountingDispatch(result->pdispVal);
            wrapped->AddRef();
            result->pdispVal->Release();
            result->pdispVal = wrapped;
        }
        return hr;
    }

private:
    // Private, so that the object ends through Release and cannot be placed on the stack.
    ~CountingDispatch() = default;
    platform::com::ComPtr<platform::com::IDispatch> inner_;
    std::atomic<uint32_t> references_{0};
};

// Registers the counting Word under "Word.Application" while the handle lives.
platform::com::BuiltInClassRegistration RegisterCountingWord();
