/*
 * Keeps multi-dimensional arrays of automation values behind the SAFEARRAY handle. Creation checks
 * the type and bounds and lays the elements out in one flat vector; the get and put calls turn an
 * index list into a position there. The array owns its elements: a put stores a copy or a
 * converted value, a get copies out, and SafeArrayDestroy releases them.
 */
#include "platform/com/SafeArray.h"

#include "platform/com/Interfaces.h"

#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace platform::com {

// The number of elements is the product of cElements over the bounds; FlatIndex depends on it.
struct SAFEARRAY {
    VARTYPE vt = VT_EMPTY;
    std::vector<SAFEARRAYBOUND> bounds;
    // Every element is kept as a VARIANT of the element type (any type for VT_VARIANT).
    std::vector<VARIANT> elements;

    // Also runs for a half-filled copy in SafeArrayCopy, whose remaining elements are still fresh.
    ~SAFEARRAY()
    {
        for (VARIANT& element : elements)
            VariantClear(&element);
    }
};

namespace {

constexpr size_t MaxElements = size_t{1} << 28;

bool IsElementType(VARTYPE vt)
{
    switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL:
    case VT_ERROR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_VARIANT: return true;
    default: return false;
    }
}

// A fresh element: empty for a variant array, a zero value of the element type otherwise.
VARIANT EmptyElement(VARTYPE vt)
{
    VARIANT element;
    VariantInit(&element);
    element.vt = vt == VT_VARIANT ? VARTYPE{VT_EMPTY} : vt;
    element.dblVal = 0;
    element.bstrVal = nullptr;
    return element;
}

// Position of the element in storage, the last dimension varying fastest; nothing when an
// index lies outside its bounds.
bool FlatIndex(const SAFEARRAY& array, const int32_t* indices, size_t& flat)
{
    // Example: bounds of 2 and 3 elements, both starting at 1, indices {2, 3}: the offsets are 1
    // and 2, so flat becomes 1, then 1 * 3 + 2 = 5, the last of six.
    flat = 0;
    for (size_t d = 0; d < array.bounds.size(); ++d) {
        // Widened to 64 bits, so a negative lower bound cannot overflow the subtraction.
        const int64_t offset = int64_t{indices[d]} - array.bounds[d].lLbound;
        if (offset < 0 || offset >= int64_t{array.bounds[d].cElements})
            return false;
        flat = flat * array.bounds[d].cElements + static_cast<size_t>(offset);
    }
    return true;
}

HRESULT CheckAccess(SAFEARRAY* array, const int32_t* indices, const void* value, size_t& flat)
{
    if (!array || !indices || !value)
        return E_INVALIDARG;
    return FlatIndex(*array, indices, flat) ? S_OK : DISP_E_BADINDEX;
}

// dimension counts from 1. The upper bound is inclusive, so an empty dimension starting at 0
// reports -1.
HRESULT GetBound(SAFEARRAY* array, uint32_t dimension, int32_t* bound, bool upper)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dimension < 1 || dimension > array->bounds.size())
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = array->bounds[dimension - 1];
    *bound = upper ? static_cast<int32_t>(int64_t{b.lLbound} + b.cElements - 1) : b.lLbound;
    return S_OK;
}

} // namespace

// Returns null for an unsupported type, no dimensions, null bounds, bounds too large or lack of
// memory. A dimension with zero elements is allowed and gives an array without elements.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dimensions, const SAFEARRAYBOUND* bounds)
{
    if (!IsElementType(vt) || dimensions == 0 || !bounds)
        return nullptr;
    size_t count = 1;
    for (uint32_t d = 0; d < dimensions; ++d) {
        // Dividing the limit avoids overflow in the product: for 65536 by 8192, 65536 exceeds
        // MaxElements / 8192 = 32768.
        if (bounds[d].cElements != 0 && count > MaxElements / bounds[d].cElements)
            return nullptr;
        // The last index must fit int32_t: a lower bound of 2147483647 allows one element, not
        // two.
        if (int64_t{bounds[d].lLbound} + bounds[d].cElements - 1 > std::numeric_limits<int32_t>::max())
            return nullptr;
        count *= bounds[d].cElements;
    }
    try {
        auto array = std::make_unique<SAFEARRAY>();
        array->vt = vt;
        array->bounds.assign(bounds, bounds + dimensions);
        // Plain copies of one element will do, as a fresh one owns no text or object.
        array->elements.assign(count, EmptyElement(vt));
        return array.release(); // owned by the caller until SafeArrayDestroy
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count)
{
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    std::unique_ptr<SAFEARRAY> owned(array);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!array || !copy)
        return E_INVALIDARG;
    *copy = nullptr;
    std::unique_ptr<SAFEARRAY> out(
        SafeArrayCreate(array->vt, static_cast<uint32_t>(array->bounds.size()), array->bounds.data()));
    // The type and bounds passed the checks when the source was created, so null means lack of
    // memory.
    if (!out)
        return E_OUTOFMEMORY;
    for (size_t i = 0; i < array->elements.size(); ++i) {
        const HRESULT hr = VariantCopy(&out->elements[i], &array->elements[i]);
        if (Failed(hr))
            return hr;
    }
    *copy = out.release();
    return S_OK;
}

uint32_t SafeArrayGetDim(SAFEARRAY* array)
{
    return array ? static_cast<uint32_t>(array->bounds.size()) : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, uint32_t dimension, int32_t* bound)
{
    return GetBound(array, dimension, bound, false);
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, uint32_t dimension, int32_t* bound)
{
    return GetBound(array, dimension, bound, true);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const VARIANT* value)
{
    size_t flat = 0;
    if (const HRESULT hr = CheckAccess(array, indices, value, flat); Failed(hr))
        return hr;
    // The new value is made ready before the old one is released, so a failed conversion leaves
    // the element as it was.
    VARIANT stored;
    VariantInit(&stored);
    const HRESULT hr =
        array->vt == VT_VARIANT ? VariantCopy(&stored, value) : VariantChangeType(&stored, value, 0, array->vt);
    if (Failed(hr))
        return hr;
    VariantClear(&array->elements[flat]);
    // Ownership moves into the array, so stored is not cleared.
    array->elements[flat] = stored;
    return S_OK;
}

// Works for other element types too: the text goes through the VARIANT put, which converts it to
// the array's type.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, BSTR value)
{
    if (!array || !indices)
        return E_INVALIDARG;
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = value; // borrowed: the put copies it
    return SafeArrayPutElement(array, indices, &text);
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const int32_t* indices, VARIANT* value)
{
    size_t flat = 0;
    if (const HRESULT hr = CheckAccess(array, indices, value, flat); Failed(hr))
        return hr;
    return VariantCopy(value, &array->elements[flat]);
}

} // namespace platform::com
