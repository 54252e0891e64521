// VariantChangeType: the conversions that callers and dispatch argument checks rely on.
#include "platform/com/Interfaces.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantDate.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform::com {

namespace {

// Returns a view into the given text, so that text must outlive the result. Only spaces and tabs
// count as blanks.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A number in the C locale, the whole text (blanks around it aside) being the number.
std::optional<double> ParseNumber(BSTR text)
{
    const std::string utf8 = BstrToUtf8(text);
    std::string_view view = TrimBlanks(utf8);
    // from_chars reads a minus sign but not a plus, so a leading plus is dropped first.
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    // The end must reach the last character: "1.5x" stops at the x and is refused. from_chars also
    // reads "inf" and "nan", which the finite test turns away.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (view.empty() || error != std::errc() || end != view.data() + view.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Halves go to the even neighbour, as automation rounds.
double RoundHalfEven(double value)
{
    // 2.5 has the floor 2, which is even, and gives 2; 3.5 has the odd floor 3 and gives 4.
    // Negative values follow the same path: -2.5 has the floor -3 and gives -2.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return floor + 1.0;
    return floor;
}

// The value counts only when hr is a success code.
struct Number {
    HRESULT hr;
    double value;
};

// The common first step of the numeric, date and boolean conversions. The target matters only for
// texts: for VT_DATE a text is tried as a date first and then as a plain day number.
Number ToNumber(const VARIANT& source, VARTYPE target)
{
    switch (source.vt) {
    case VT_EMPTY: return {S_OK, 0.0};
    case VT_I2: return {S_OK, static_cast<double>(source.iVal)};
    case VT_I4: return {S_OK, static_cast<double>(source.lVal)};
    case VT_R8: return {S_OK, source.dblVal};
    case VT_DATE: return {S_OK, source.date};
    // Any non-zero boolVal counts as true and gives exactly -1.
    case VT_BOOL: return {S_OK, source.boolVal ? -1.0 : 0.0};
    case VT_BSTR:
        if (target == VT_DATE) {
            if (const auto date = ParseVariantDate(BstrToUtf8(source.bstrVal)))
                return {S_OK, *date};
        }
        if (const auto number = ParseNumber(source.bstrVal))
            return {S_OK, *number};
        return {DISP_E_TYPEMISMATCH, 0.0};
    default: return {DISP_E_TYPEMISMATCH, 0.0};
    }
}

HRESULT ToInteger(const VARIANT& source, VARTYPE target, double low, double high, double& out)
{
    const Number number = ToNumber(source, target);
    if (Failed(number.hr))
        return number.hr;
    // NaN compares false with both limits and would otherwise pass as in range.
    if (!std::isfinite(number.value))
        return DISP_E_OVERFLOW;
    out = RoundHalfEven(number.value);
    return (out < low || out > high) ? DISP_E_OVERFLOW : S_OK;
}

// The words are tried first, and any other text must be a number: "0.0" is false, "2" is true and
// "yes" is a type mismatch.
HRESULT ToBool(const VARIANT& source, VARIANT_BOOL& out)
{
    if (source.vt == VT_BSTR) {
        // The word is a copy of its own because TrimBlanks returns only a view into the converted
        // text.
        const std::string word(TrimBlanks(BstrToUtf8(source.bstrVal)));
        if (text::EqualsIgnoreAsciiCase(word, "true") || text::EqualsIgnoreAsciiCase(word, "false")) {
            out = text::EqualsIgnoreAsciiCase(word, "true") ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
    }
    const Number number = ToNumber(source, VT_BOOL);
    if (Failed(number.hr))
        return number.hr;
    out = number.value != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

std::string FormatDouble(double value)
{
    // An exponent mark is turned into a capital E below.
    std::string out = text::FormatGeneral(value, 15);
    for (char& c : out)
        if (c == 'e')
            c = 'E';
    return out;
}

// A VT_BSTR source does not arrive here, as Convert copies values that already have the target
// type. Types without a text form, such as interfaces, are a mismatch.
HRESULT ToText(const VARIANT& source, uint16_t flags, std::string& out)
{
    switch (source.vt) {
    case VT_EMPTY: out.clear(); return S_OK;
    case VT_I2: out = std::to_string(source.iVal); return S_OK;
    case VT_I4: out = std::to_string(source.lVal); return S_OK;
    case VT_R8: out = FormatDouble(source.dblVal); return S_OK;
    // An empty result means the date could not be written as text, which is reported as an
    // overflow.
    case VT_DATE: out = FormatVariantDate(source.date); return out.empty() ? DISP_E_OVERFLOW : S_OK;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            out = source.boolVal ? "True" : "False";
        else
            out = source.boolVal ? "-1" : "0";
        return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT ToInterface(const VARIANT& source, VARTYPE target, VARIANT& out)
{
    if (source.vt != VT_DISPATCH && source.vt != VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    // The tag is set before the pointer is known. If the query below fails, the pointer is still
    // null from VariantInit, so clearing the value releases nothing.
    out.vt = target;
    // Both interface pointers share one union slot, so this test serves either source type. A null
    // interface converts to a null of the target type.
    if (!source.punkVal) {
        out.punkVal = nullptr;
        return S_OK;
    }
    IUnknown* unknown = source.vt == VT_DISPATCH ? static_cast<IUnknown*>(source.pdispVal) : source.punkVal;
    if (target == VT_UNKNOWN) {
        unknown->AddRef();
        out.punkVal = unknown;
        return S_OK;
    }
    void* dispatch = nullptr;
    // Only a VT_UNKNOWN source gets this far. QueryInterface returns a pointer with its own
    // reference, which passes to the result without another AddRef.
    if (Failed(unknown->QueryInterface(IID_IDispatch, &dispatch)))
        return DISP_E_TYPEMISMATCH;
    out.pdispVal = static_cast<IDispatch*>(dispatch);
    return S_OK;
}

// Builds the converted value into `out` (an empty VARIANT) without touching the source.
HRESULT Convert(const VARIANT& source, uint16_t flags, VARTYPE target, VARIANT& out)
{
    // This comes first because arrays and errors convert only to their own type; the check further
    // down refuses them for every other target but VT_EMPTY.
    if (source.vt == target)
        return VariantCopy(&out, &source);
    // Tested before the VT_NULL source is refused, so that even NULL converts to EMPTY. The result
    // is already empty.
    if (target == VT_EMPTY)
        return S_OK;
    if (target == VT_NULL) {
        out.vt = VT_NULL;
        return source.vt == VT_EMPTY ? S_OK : DISP_E_TYPEMISMATCH;
    }
    if (source.vt == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    if ((source.vt & VT_ARRAY) || (target & VT_ARRAY) || source.vt == VT_ERROR || target == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    double integer = 0;
    HRESULT hr = S_OK;
    switch (target) {
    case VT_I2:
        hr = ToInteger(source, target, -32768.0, 32767.0, integer);
        out.iVal = static_cast<int16_t>(integer);
        break;
    case VT_I4:
        // A double holds both limits exactly, so the comparison loses nothing at the edges.
        hr = ToInteger(source, target, -2147483648.0, 2147483647.0, integer);
        out.lVal = static_cast<int32_t>(integer);
        break;
    case VT_R8:
    case VT_DATE: {
        const Number number = ToNumber(source, target);
        hr = number.hr;
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (Succeeded(hr) && target == VT_DATE && !(number.value >= MinDate && number.value <= MaxDate))
            hr = DISP_E_OVERFLOW;
        // dblVal and date are doubles in the same union slot, so one store serves both targets.
        out.dblVal = number.value;
        break;
    }
    case VT_BOOL: hr = ToBool(source, out.boolVal); break;
    case VT_BSTR: {
        std::string text;
        hr = ToText(source, flags, text);
        if (Succeeded(hr)) {
            out.bstrVal = Utf8ToBstr(text);
            if (!out.bstrVal)
                hr = E_OUTOFMEMORY;
        }
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: return ToInterface(source, target, out);
    default: return DISP_E_BADVARTYPE;
    }
    // Until this point the result is tagged VT_EMPTY, so after a failure the caller's clear does
    // not take a half-built value for an owned one.
    if (Succeeded(hr))
        out.vt = target;
    return hr;
}

} // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE vt)
{
    if (!destination || !source)
        return E_INVALIDARG;
    // The result is built apart from the destination, which may be the source itself and must keep
    // its value if the conversion fails.
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = Convert(*source, flags, vt, converted);
    if (Failed(hr)) {
        VariantClear(&converted);
        return hr;
    }
    // Only now may the old value go, since the source is no longer needed. The assignment then
    // hands the contents over, so the local is not cleared afterwards.
    VariantClear(destination);
    *destination = converted;
    return S_OK;
}

} // namespace platform::com
