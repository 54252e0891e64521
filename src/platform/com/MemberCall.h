// Calling an automation object's member by its name, late bound: the lookup of the member's id and
// the call with the arguments a dispatch interface expects. Callers keep their own policy for a
// missing object, an unknown name and a failed call.
#pragma once

#include "platform/com/Interfaces.h"

#include <optional>
#include <span>
#include <string>

namespace platform::com {

// The member's dispatch id in `id`; the lookup's failure code when the object has no such member.
HRESULT FindMemberId(IDispatch& object, const char16_t* name, DISPID& id);

// Invokes the member with its arguments last first, as DISPPARAMS holds them; a property write
// passes its value as the DISPID_PROPERTYPUT argument. The caller keeps owning the arguments and
// the result (which may be null). When the server describes a failure, `description` (if given)
// receives the text.
HRESULT InvokeMemberId(IDispatch& object, DISPID id, WORD flags, std::span<const VARIANT> argumentsLastFirst,
                       VARIANT* result, std::optional<std::string>* description = nullptr);

// Both: the lookup's failure code, else the call's.
HRESULT CallMember(IDispatch& object, const char16_t* name, WORD flags, std::span<const VARIANT> argumentsLastFirst,
                   VARIANT* result, std::optional<std::string>* description = nullptr);

} // namespace platform::com
