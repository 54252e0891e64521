/*
 * Looks up a member by name and invokes it through IDispatch. CallMember chains the two steps and
 * stops at a failed lookup; InvokeMemberId also works alone with an id found earlier. The server's
 * error record is read and freed here, so callers get at most its description.
 */
#include "platform/com/MemberCall.h"

#include "platform/com/Bstr.h"

#include <vector>

namespace platform::com {

HRESULT FindMemberId(IDispatch& object, const char16_t* name, DISPID& id)
{
    const OLECHAR* names[] = {name};
    return object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

HRESULT InvokeMemberId(IDispatch& object, DISPID id, WORD flags, std::span<const VARIANT> argumentsLastFirst,
                       VARIANT* result, std::optional<std::string>* description)
{
    // A shallow copy, as DISPPARAMS wants them writable; what they hold stays the caller's.
    std::vector<VARIANT> arguments(argumentsLastFirst.begin(), argumentsLastFirst.end());
    // Must outlive the Invoke call, since params points at it.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(), nullptr, static_cast<uint32_t>(arguments.size()),
                      0};
    // Marks rgvarg[0] as the new value, so a put needs at least one argument; with none,
    // cNamedArgs would exceed cArgs, which CheckParams rejects.
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    uint32_t argumentError = 0;
    const HRESULT hr =
        object.Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, &exception, &argumentError);
    // Copy the text before ClearExcepInfo frees it.
    if (description && exception.bstrDescription)
        *description = BstrToUtf8(exception.bstrDescription);
    ClearExcepInfo(&exception);
    return hr;
}

HRESULT CallMember(IDispatch& object, const char16_t* name, WORD flags, std::span<const VARIANT> argumentsLastFirst,
                   VARIANT* result, std::optional<std::string>* description)
{
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT hr = FindMemberId(object, name, id); Failed(hr))
        return hr;
    return InvokeMemberId(object, id, flags, argumentsLastFirst, result, description);
}

} // namespace platform::com
