// The field list both imports share: each exported field named by its display name and typed by
// its code, mapped onto the import's own catalogue, where a name the catalogue lacks becomes a
// custom attribute of the code's type.
#pragma once

#include "model/attributes/AttributeTemplate.h"

#include <cstdint>
#include <string_view>

// The VARTYPE of a field-list type code: 0-2 VT_I4, 3 VT_I8, 4-5 VT_R8, 6 VT_BOOL, 7-8
// VT_FILETIME, any other VT_LPSTR.
uint16_t ImportFieldVarType(int32_t typeCode);

// The id of the field named `displayName`: a catalogue attribute, or a new custom attribute of
// the code's type; it joins the selected list unless it is already there. -1 when no attribute
// can be made for it.
int32_t AddImportField(AttributeTemplate& catalogue, std::string_view displayName, int32_t typeCode);
