/*
 * Tells omitted arguments from given ones and fills the caller's exception record when a member
 * fails.
 */
#include "platform/com/DispatchCall.h"

namespace platform::com {

bool DispatchCall::Has(size_t index) const
{
    if (index >= arguments_.size())
        return false;
    const VARIANT& value = arguments_[index];
    // Only this pair marks an omission; a VT_ERROR with another code counts as given.
    return !(value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

HRESULT DispatchCall::Raise(std::string_view source, std::string_view description, SCODE code)
{
    // A caller may pass no record; the member still fails with the same code.
    if (exception_) {
        ClearExcepInfo(exception_);
        exception_->bstrSource = Utf8ToBstr(source);
        exception_->bstrDescription = Utf8ToBstr(description);
        exception_->scode = code;
    }
    return DISP_E_EXCEPTION;
}

} // namespace platform::com
