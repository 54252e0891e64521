// A stand-in for "Excel.Application" that answers every member by name and records each call:
// a get or method hands out a new recording object unless a value is preset for the name.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/DispatchObject.h"
#include "platform/com/SafeArray.h"

namespace exporttest {

using namespace platform::com;

// One Invoke as it arrived, with the flags telling a get, a method call and a put apart.
struct RecordedCall {
    std::u16string name;
    WORD flags = 0;
    std::vector<Variant> arguments; // in the member's own order
};

// Shared by an application object and the objects it hands out, so calls on sheets and ranges
// appear in one sequence with those on the application.
struct RecordingLog {
    std::vector<std::u16string> names;
    std::vector<RecordedCall> calls;
    std::map<std::u16string, Variant> values; // answers of gets, and what puts stored

    // Counts a call when it has at least one of the given flag bits, since a caller may combine
    // get and method in one Invoke.
    size_t Count(const std::u16string& name, WORD flags) const
    {
        size_t n = 0;
        for (const auto& call : calls)
            if (call.name == name && (call.flags & flags))
                ++n;
        return n;
    }
};

// Starts with a reference count of zero, so whoever creates one must take a reference before
// anything releases it.
class RecordingObject final : public IDispatch {
public:
    explicit RecordingObject(std::shared_ptr<RecordingLog> log) : log_(std::move(log)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        const uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetIDsOfNames(const IID&, const OLECHAR* const* names, uint32_t, LCID, DISPID* ids) override
    {
        const std::u16string name(names[0]);
        auto& known = log_->names;
        auto found = std::find(known.begin(), known.end(), name);
        if (found == known.end())
            found = known.insert(known.end(), name);
        // Ids are positions in the shared name list plus one, so the first name gets 1. Names are
        // never removed, which keeps an id valid for every object on the same log.
        ids[0] = static_cast<DISPID>(found - known.begin()) + 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t*) override
    {
        // Turns the id back into its name; at() throws for an id that was never handed out.
        RecordedCall call{log_->names.at(static_cast<size_t>(id) - 1), flags, {}};
        // COM passes arguments last first, so the loop runs backwards. A put's new value, at
        // rgvarg[0], therefore ends up at the back.
        for (uint32_t i = params ? params->cArgs : 0; i > 0; --i)
            call.arguments.emplace_back(params->rgvarg[i - 1]);
        if (flags & DISPATCH_PROPERTYPUT) {
            // A put is stored just for names that have a preset; for others it is merely recorded.
            if (const auto preset = log_->values.find(call.name); preset != log_->values.end())
                preset->second = call.arguments.back();
        } else if (result) {
            if (const auto preset = log_->values.find(call.name); preset != log_->values.end())
                VariantCopy(result, &preset->second);
            else if (call.name != u"Value" && call.name != u"Name")
                *result = Variant(static_cast<IDispatch*>(new RecordingObject(log_))).Detach();
        }
        log_->calls.push_back(std::move(call));
        return S_OK;
    }

    static HRESULT Create(const IID& iid, void** object)
    {
        auto* created = new RecordingObject(TheLog());
        // Holds the object during QueryInterface. On success the caller's reference remains after
        // Release, and on failure Release deletes the object.
        created->AddRef();
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
    // The log of the application objects made by CoCreateInstance.
    static std::shared_ptr<RecordingLog>& TheLog()
    {
        static std::shared_ptr<RecordingLog> log;
        return log;
    }

private:
    // Private, so that objects end through Release and cannot live on the stack.
    ~RecordingObject() override = default;
    std::shared_ptr<RecordingLog> log_;
    uint32_t references_ = 0;
};

// Whether a recorded Value put handed over a data batch of that many columns.
inline bool IsBatchPut(const RecordedCall& call, int32_t columns)
{
    // The flag is tested before the arguments are read, because a get may have none and back()
    // needs at least one.
    if (call.name != u"Value" || !(call.flags & DISPATCH_PROPERTYPUT) || !(call.arguments.back().vt & VT_ARRAY))
        return false;
    int32_t upper = 0;
    // Dimension 2 counts the columns, and with a lower bound of 1 its upper bound equals their
    // number.
    SafeArrayGetUBound(call.arguments.back().parray, 2, &upper);
    return upper == columns;
}

} // namespace exporttest
