// A stand-in for an Excel application, workbook and worksheet: every get hands out a new object
// named by the path to it, every put and method call is logged as one line in that path's words
// ("Sheet.Range(A1).Value=text"), and a cell's Value answers what was put there or preset.
#pragma once

#include "platform/com/DispatchObject.h"
#include "platform/com/SafeArray.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dbtest {

using namespace platform::com;

// Keeps what a test inspects after driving the fake sheet. One log is shared by an object and by
// the children its gets hand out: GetIDsOfNames adds the name to names, and Invoke uses the
// returned index to find it again, then logs a put or call, or answers a get. Because the log is
// shared, an ID obtained from one object also holds for its children, and the log lives until its
// last holder lets go.
struct SheetLog {
    std::vector<std::u16string> names;
    std::vector<std::string> lines;
    std::map<std::string, std::string> cells; // by the address given to Range
};

// Gives a value as text, calling itself for array elements. One dimension reads {a|b}; two read
// row by row, as {a|b;c|d}.
inline std::string Render(const VARIANT& v)
{
    if (v.vt == (VT_ARRAY | VT_VARIANT)) {
        const uint32_t dims = SafeArrayGetDim(v.parray);
        int32_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
        SafeArrayGetLBound(v.parray, 1, &lo1);
        SafeArrayGetUBound(v.parray, 1, &hi1);
        if (dims == 2) {
            SafeArrayGetLBound(v.parray, 2, &lo2);
            SafeArrayGetUBound(v.parray, 2, &hi2);
        }
        std::string text = "{";
        for (int32_t i = lo1; i <= hi1; ++i) {
            if (dims == 1) {
                Variant cell;
                SafeArrayGetElement(v.parray, &i, &cell);
                text += (i == lo1 ? "" : "|") + Render(cell);
                continue;
            }
            text += i == lo1 ? "" : ";";
            for (int32_t j = lo2; j <= hi2; ++j) {
                // The row index goes first, as SafeArrayGetElement expects the leftmost dimension
                // in front.
                const int32_t at[] = {i, j};
                Variant cell;
                SafeArrayGetElement(v.parray, at, &cell);
                text += (j == lo2 ? "" : "|") + Render(cell);
            }
        }
        return text + "}";
    }
    if (v.vt == VT_EMPTY)
        return "";
    Variant text;
    VariantChangeType(&text, &v, 0, VT_BSTR);
    return BstrToUtf8(text.bstrVal);
}

class RecordingSheet final : public IDispatch {
public:
    RecordingSheet(std::shared_ptr<SheetLog> log, std::string path) : log_(std::move(log)), path_(std::move(path)) {}

    // The reference count starts at one, so Attach takes that reference over; adding another would
    // keep the object alive for good.
    static ComPtr<IDispatch> Make(std::shared_ptr<SheetLog> log, std::string path)
    {
        return ComPtr<IDispatch>::Attach(new RecordingSheet(std::move(log), std::move(path)));
    }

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
        // The count is copied first because the members are gone once the object has deleted
        // itself.
        const uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetIDsOfNames(const IID&, const OLECHAR* const* names, uint32_t, LCID, DISPID* ids) override
    {
        // Any name is accepted and added anew, even a repeated one. Entries must not be removed or
        // reordered, since their index is the ID callers hold.
        log_->names.emplace_back(names[0]);
        *ids = static_cast<DISPID>(log_->names.size() - 1);
        return S_OK;
    }
    HRESULT Invoke(DISPID member, const IID&, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t*) override
    {
        std::string name;
        for (const char16_t c : log_->names.at(static_cast<size_t>(member)))
            name += static_cast<char>(c);
        std::string arguments;
        // COM passes arguments last to first, so the loop runs downwards to log them as written:
        // for Range(A1,B2), A1 sits at index 1. In a put, index 0 holds the new value and is left
        // out.
        for (uint32_t i = params->cArgs; i-- > (flags & DISPATCH_PROPERTYPUT ? 1u : 0u);)
            arguments += (arguments.empty() ? "" : ",") + Render(params->rgvarg[i]);
        if (flags & DISPATCH_PROPERTYPUT) {
            const std::string value = Render(params->rgvarg[0]);
            log_->lines.push_back(path_ + "." + name + "=" + value);
            // "Sheet.Range(" has 12 characters and the closing bracket is one more, so
            // "Sheet.Range(A1)", 15 long, yields 2 characters from position 12: "A1".
            if (name == "Value" && path_.starts_with("Sheet.Range("))
                log_->cells[path_.substr(12, path_.size() - 13)] = value;
            return S_OK;
        }
        // The test is for equality: a call flagged as both method and get falls through, is not
        // logged and returns a child object.
        if (flags == DISPATCH_METHOD) {
            log_->lines.push_back(path_ + "." + name + "(" + arguments + ")");
            return S_OK;
        }
        if (name == "Value") {
            const auto cell = log_->cells.find(path_.substr(12, path_.size() - 13));
            // An address without a value leaves the result as the caller set it up. Detach passes
            // the text to the caller, who must clear it.
            if (cell != log_->cells.end() && result)
                *result = Variant(cell->second).Detach();
            return S_OK;
        }
        const std::string path = path_ + "." + name + (arguments.empty() ? "" : "(" + arguments + ")");
        if (result) {
            result->vt = VT_DISPATCH;
            // The new object's first reference belongs to the result, so nothing is added here.
            result->pdispVal = new RecordingSheet(log_, path);
        }
        return S_OK;
    }

private:
    std::shared_ptr<SheetLog> log_;
    std::string path_;
    uint32_t references_ = 1;
};

} // namespace dbtest
