// The members that a late-bound class offers, described once per class: name, dispatch id,
// kind and argument types. GetIDsOfNames and Invoke work from this description.
#pragma once

#include "platform/com/DispatchCall.h"
#include "platform/com/Interfaces.h"

#include <span>
#include <string_view>
#include <vector>

namespace platform::com {

enum class MemberKind : WORD {
    Method = DISPATCH_METHOD,
    PropertyGet = DISPATCH_PROPERTYGET,
    PropertyPut = DISPATCH_PROPERTYPUT,
};

struct ParamInfo {
    std::u16string_view name;
    VARTYPE type;          // VT_VARIANT takes any value unconverted
    bool optional = false; // a left-out optional argument arrives as VT_ERROR DISP_E_PARAMNOTFOUND
};

struct MemberInfo {
    std::u16string_view name; // matched without regard to ASCII case
    DISPID id;                // a property's get and put share it
    MemberKind kind;
    std::vector<ParamInfo> params; // in the member's own order; a put's last one is the new value
    VARTYPE resultType;            // VT_EMPTY for none, VT_VARIANT for any
};

// Resolves names[0] to its member id and names[1...] to the positions of its parameters.
// DISP_E_UNKNOWNNAME (with DISPID_UNKNOWN for each name not found); DISP_E_UNKNOWNINTERFACE
// unless iid is IID_NULL.
HRESULT ResolveMemberNames(std::span<const MemberInfo> members, const IID& iid, const OLECHAR* const* names,
                           uint32_t count, DISPID* ids);

// Chooses the member for an id and invocation flags and prepares the call's arguments:
// positional ones reversed into the member's order, named ones placed by position, a property
// put's value taken from the DISPID_PROPERTYPUT argument, each converted to its declared type.
// On failure gives the HRESULT Invoke returns and, for a bad argument, its rgvarg index.
HRESULT PrepareMemberCall(std::span<const MemberInfo> members, DISPID id, const IID& iid, WORD flags,
                          const DISPPARAMS* params, DispatchCall& call, size_t& chosen, uint32_t* argumentError);

// Hands the member's result to the caller's result variant, converted to the declared type;
// the caller's variant is overwritten, not cleared (it must not hold a value of its own).
HRESULT CompleteMemberCall(const MemberInfo& member, DispatchCall& call, VARIANT* result);

} // namespace platform::com
