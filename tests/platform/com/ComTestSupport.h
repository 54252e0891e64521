// Helpers of the COM tests: late-bound calls by name and a temporary folder.
#pragma once

#include "platform/com/Interfaces.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace comtest {

using namespace platform::com;

// Calls a member by name with its arguments in the member's own order (they are passed last
// first, as automation expects); a put passes its value as the DISPID_PROPERTYPUT argument.
inline HRESULT CallByName(IDispatch* object, const char16_t* name, WORD flags, std::vector<Variant> args,
                          Variant* result = nullptr, uint32_t* argumentError = nullptr, EXCEPINFO* exception = nullptr)
{
    DISPID id = 0;
    const OLECHAR* names[] = {name};
    if (const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); Failed(hr))
        return hr;
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<uint32_t>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result ? &out : nullptr,
                                      exception, argumentError);
    if (result)
        *result = Variant::Attach(out);
    return hr;
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qdx-com-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

} // namespace comtest
