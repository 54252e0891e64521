// One call through a dispatch table: the arguments in the member's own order, already converted
// to the declared types, and the result the member hands back.
#pragma once

#include "platform/com/Interfaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::com {

class DispatchCall {
public:
    explicit DispatchCall(EXCEPINFO* exception) : exception_(exception) {}

    size_t Count() const { return arguments_.size(); }
    const VARIANT& Arg(size_t index) const { return arguments_.at(index); }
    // False for an optional argument that the caller left out.
    bool Has(size_t index) const;

    // The argument read as the declared type (the table has converted it already).
    int16_t I2(size_t index) const { return Arg(index).iVal; }
    int32_t I4(size_t index) const { return Arg(index).lVal; }
    double R8(size_t index) const { return Arg(index).dblVal; }
    bool Bool(size_t index) const { return Arg(index).boolVal != VARIANT_FALSE; }
    std::string Text(size_t index) const { return BstrToUtf8(Arg(index).bstrVal); }
    IDispatch* Dispatch(size_t index) const { return Arg(index).pdispVal; }

    void SetResult(Variant value) { result_ = std::move(value); }
    Variant& Result() { return result_; }

    // Reports a failure of the member to the caller: fills the exception record and gives
    // DISP_E_EXCEPTION, which the member returns.
    HRESULT Raise(std::string_view source, std::string_view description, SCODE code = E_FAIL);

    // Used by the table while it prepares the call.
    std::vector<Variant>& Arguments() { return arguments_; }

private:
    EXCEPINFO* exception_;
    std::vector<Variant> arguments_;
    Variant result_;
};

} // namespace platform::com
