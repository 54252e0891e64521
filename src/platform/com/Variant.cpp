/*
 * Manages the ownership of what a VARIANT holds, with the type tag deciding how the contents are
 * freed or duplicated. VariantClear and VariantCopy check the tag first and refuse unknown types
 * before changing anything. The Variant members build on the same rule: tag and contents change
 * together, and a moved-from value is reset to empty. ClearExcepInfo frees the texts of an
 * EXCEPINFO in the same spirit.
 */
#include "platform/com/Variant.h"

#include "platform/com/Interfaces.h"
#include "platform/com/SafeArray.h"

#include <cstring>

namespace platform::com {

namespace {

bool IsKnownScalar(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN: return true;
    default: return false;
    }
}

bool IsKnownType(VARTYPE vt)
{
    if (vt & VT_ARRAY) {
        const auto element = static_cast<VARTYPE>(vt & ~VT_ARRAY);
        // An array may hold VT_VARIANT, which is no valid type for a single value, but not
        // VT_EMPTY or VT_NULL.
        return element == VT_VARIANT || (IsKnownScalar(element) && element > VT_NULL);
    }
    return IsKnownScalar(vt);
}

} // namespace

void VariantInit(VARIANT* value)
{
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    if (!IsKnownType(value->vt))
        return DISP_E_BADVARTYPE;
    if (value->vt & VT_ARRAY) {
        if (value->parray)
            SafeArrayDestroy(value->parray);
    } else if (value->vt == VT_BSTR) {
        SysFreeString(value->bstrVal);
    } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal) {
        // Both pointers share the union slot; release through the interface actually held.
        if (value->vt == VT_DISPATCH)
            value->pdispVal->Release();
        else
            value->punkVal->Release();
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source)
{
    if (!destination || !source)
        return E_INVALIDARG;
    if (!IsKnownType(source->vt))
        return DISP_E_BADVARTYPE;
    // Copying onto itself must stop here, since the clear below would free the source.
    if (destination == source)
        return S_OK;
    // From here on the old value is gone: if a later allocation fails, the destination stays
    // VT_EMPTY.
    if (const HRESULT hr = VariantClear(destination); Failed(hr))
        return hr;
    // Plain values need only this bitwise copy. Owned contents are duplicated or referenced once
    // more below, before the destination sees them.
    VARIANT copy = *source;
    if (source->vt & VT_ARRAY) {
        copy.parray = nullptr;
        if (source->parray) {
            if (const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); Failed(hr))
                return hr;
        }
    } else if (source->vt == VT_BSTR && source->bstrVal) {
        copy.bstrVal = SysAllocString(BstrView(source->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if (source->vt == VT_DISPATCH && source->pdispVal) {
        source->pdispVal->AddRef();
    } else if (source->vt == VT_UNKNOWN && source->punkVal) {
        source->punkVal->AddRef();
    }
    *destination = copy;
    return S_OK;
}

Variant::Variant(IDispatch* object) : Variant()
{
    vt = VT_DISPATCH;
    pdispVal = object;
    // A null object is allowed and gives a VT_DISPATCH holding null.
    if (object)
        object->AddRef();
}

Variant Variant::Null()
{
    Variant out;
    out.vt = VT_NULL;
    return out;
}

Variant Variant::Date(DATE value)
{
    Variant out;
    out.vt = VT_DATE;
    out.date = value;
    return out;
}

Variant Variant::Error(SCODE code)
{
    Variant out;
    out.vt = VT_ERROR;
    out.scode = code;
    return out;
}

Variant Variant::Attach(VARIANT& value)
{
    Variant out;
    // The bits move without a new reference or copy, so the source must be reset at once or both
    // would free the same contents.
    static_cast<VARIANT&>(out) = value;
    VariantInit(&value);
    return out;
}

VARIANT Variant::Detach()
{
    const VARIANT out = *this;
    // Once emptied, this object's destructor frees nothing, and the caller has to clear the
    // returned value.
    VariantInit(this);
    return out;
}

// Resets the whole record after freeing, so that a second call finds no stale pointers.
void ClearExcepInfo(EXCEPINFO* info)
{
    if (!info)
        return;
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}

} // namespace platform::com
