// SAFEARRAY: the automation array of one element type with one bound pair per dimension.
// Indices are given in the order of the dimensions as they were created: indices[0] belongs to
// the first bound given to SafeArrayCreate, which SafeArrayGetLBound calls dimension 1.
#pragma once

#include "platform/com/Variant.h"

#include <cstdint>

namespace platform::com {

struct SAFEARRAYBOUND {
    uint32_t cElements;
    int32_t lLbound;
};

// Element types: VT_I2, VT_I4, VT_R8, VT_DATE, VT_BSTR, VT_BOOL, VT_ERROR, VT_DISPATCH, VT_UNKNOWN
// and VT_VARIANT. Null for another type, no dimensions or too many elements.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dimensions, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count);
// Frees the elements and the array; E_INVALIDARG for null.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy (texts and arrays copied, interfaces referenced once more).
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

uint32_t SafeArrayGetDim(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// Dimension counted from 1; DISP_E_BADINDEX outside 1..dimensions, E_INVALIDARG for null.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, uint32_t dimension, int32_t* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, uint32_t dimension, int32_t* bound);

// Stores a copy of the value at the indices (one per dimension). A VT_VARIANT array keeps the
// value as it is; any other array converts it to its element type (DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW when it cannot). E_INVALIDARG for a null array, indices or value;
// DISP_E_BADINDEX for an index outside its bounds; E_OUTOFMEMORY when the copy cannot be made.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const VARIANT* value);
// The same for a text, as a VT_BSTR array takes its elements.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, BSTR value);
// Copies the element into an initialised VARIANT (cleared first): a VT_VARIANT array gives the
// stored variant, any other array a variant of its element type. Error codes as for the put.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const int32_t* indices, VARIANT* value);

} // namespace platform::com
