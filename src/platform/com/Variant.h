// VARIANT: the typed value of automation calls, and the calls that initialise, clear, copy and
// convert it. A VARIANT owns what it holds (its BSTR, the reference of its interface, its array).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::com {

class IUnknown;
class IDispatch;
struct SAFEARRAY;

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using DATE = double; // days since 1899-12-30; the fraction is the time of day

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_ARRAY = 0x2000,
    VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
    VARTYPE vt;
    union {
        int16_t iVal;
        int32_t lVal;
        double dblVal;
        DATE date;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
    };
};

using VARIANTARG = VARIANT;

// Flag of VariantChangeType.
inline constexpr uint16_t VARIANT_ALPHABOOL = 0x2;

void VariantInit(VARIANT* value);
// Frees what the variant holds and leaves it VT_EMPTY; E_INVALIDARG for null,
// DISP_E_BADVARTYPE for a type this layer does not know (left untouched).
HRESULT VariantClear(VARIANT* value);
// Clears the destination, then copies: a new BSTR, one more interface reference, a copied array.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// Converts source to the type vt into destination (which may be the source itself):
//   EMPTY gives 0, false or the empty text; NULL converts to nothing but NULL;
//   numbers convert among each other, rounding halves to even and failing with DISP_E_OVERFLOW
//   outside the target's range; a BOOL is -1 or 0 as a number; any non-zero number is true;
//   texts are read and written in the C locale ("1.5", "True"/"False" without regard to case,
//   dates as "YYYY/MM/DD HH:MM:SS" or with '-'); a BOOL becomes "True"/"False" with
//   VARIANT_ALPHABOOL, else "-1"/"0"; a DATE becomes "YYYY/MM/DD", "HH:MM:SS" or both;
//   an interface converts only to DISPATCH/UNKNOWN (no default-member call), an ERROR only to
//   ERROR, an array only to its own type; EMPTY and NULL convert to NULL, anything to EMPTY.
//   Anything else is DISP_E_TYPEMISMATCH, and the destination is then unchanged.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE vt);

// Owns one VARIANT; it is a VARIANT, so it passes wherever one is expected.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(int16_t value) : Variant() { vt = VT_I2, iVal = value; }
    Variant(int32_t value) : Variant() { vt = VT_I4, lVal = value; }
    Variant(double value) : Variant() { vt = VT_R8, dblVal = value; }
    Variant(bool value) : Variant() { vt = VT_BOOL, boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    Variant(std::string_view utf8) : Variant() { vt = VT_BSTR, bstrVal = Utf8ToBstr(utf8); }
    Variant(const char* utf8) : Variant(std::string_view(utf8)) {}
    Variant(std::u16string_view text) : Variant() { vt = VT_BSTR, bstrVal = SysAllocString(text); }
    Variant(const char16_t* text) : Variant(std::u16string_view(text)) {}
    // Takes one more reference on the interface.
    Variant(IDispatch* object);
    Variant(const Variant& other) : Variant() { VariantCopy(this, &other); }
    explicit Variant(const VARIANT& other) : Variant() { VariantCopy(this, &other); }
    Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other)
            VariantCopy(this, &other);
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            VariantClear(this);
            static_cast<VARIANT&>(*this) = other;
            VariantInit(&other);
        }
        return *this;
    }
    ~Variant() { VariantClear(this); }

    static Variant Null();
    static Variant Date(DATE value);
    static Variant Error(SCODE code);
    // Takes over the contents of a VARIANT the caller owned (which is left empty).
    static Variant Attach(VARIANT& value);
    // Hands the contents over to a VARIANT the caller will own.
    VARIANT Detach();

    void Clear() { VariantClear(this); }
};

} // namespace platform::com
