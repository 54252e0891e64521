// Result codes of COM calls and the codes that callers test.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::com {

using HRESULT = int32_t;
using SCODE = int32_t;

// Failure codes have the top bit set and exceed the range of int32_t, so the cast turns them
// negative, which Succeeded and Failed rely on: 0x80004005 becomes -2147467259.
constexpr HRESULT MakeHResult(uint32_t code)
{
    return static_cast<HRESULT>(code);
}

// Tests the sign rather than equality with S_OK, so S_FALSE also counts as success.
constexpr bool Succeeded(HRESULT hr)
{
    return hr >= 0;
}

constexpr bool Failed(HRESULT hr)
{
    return hr < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
inline constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
// Also a marker: an argument of type VT_ERROR with this scode stands for an optional argument left
// out (see IsMissingMarker).
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004);
// ConvertArguments reports a failed conversion as this, whatever code the conversion gave, except
// E_OUTOFMEMORY.
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeHResult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
// Too many positional arguments, or a required parameter that got no argument.
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
// A required parameter that was given the missing-argument marker, as opposed to nothing at all.
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000F);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);

// "0x80040154" for logs and messages.
std::string FormatHResult(HRESULT hr);

// A failed interface call raised as an error, for typed client wrappers whose calls return
// their value rather than an HRESULT.
class ComError : public std::runtime_error {
public:
    // With an empty what the message reads "COM error 0x80004005", otherwise the text, a colon and
    // the code.
    explicit ComError(HRESULT hr, const std::string& what = {});
    HRESULT Error() const { return hr_; }

private:
    HRESULT hr_;
};

// Throws ComError for a failed result.
inline void CheckResult(HRESULT hr, const char* what = "")
{
    // S_FALSE does not throw and the code is not returned, so a caller that must tell it from S_OK
    // has to test the HRESULT itself.
    if (Failed(hr))
        throw ComError(hr, what);
}

} // namespace platform::com
