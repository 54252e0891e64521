/*
 * Maps an exported field, given by name and type code, to an attribute id in the import's
 * catalogue, creating a custom attribute when the name is new.
 */
#include "operations/import/ImportFields.h"

#include "model/attributes/CustomAttributeDefinition.h"

namespace {

constexpr uint16_t VtI4 = 3;
constexpr uint16_t VtR8 = 5;
constexpr uint16_t VtI8 = 20;
constexpr uint16_t VtLpstr = 30;
constexpr uint16_t VtFiletime = 64;

} // namespace

uint16_t ImportFieldVarType(int32_t typeCode)
{
    switch (typeCode) {
    case 0:
    case 1:
    case 2: return VtI4;
    case 3: return VtI8;
    case 4:
    case 5: return VtR8;
    case 6: return VarType::Bool;
    case 7:
    case 8: return VtFiletime;
    default: return VtLpstr;
    }
}

int32_t AddImportField(AttributeTemplate& catalogue, std::string_view displayName, int32_t typeCode)
{
    int32_t id = -1;
    if (const AttributeTemplateNode* known = catalogue.FindByDisplayName(displayName)) {
        // A known attribute keeps its own type; the type code counts only for a new one.
        id = known->GetDefinition().GetId();
    } else {
        id = catalogue.Add(CreateCustomAttributeDefinition(displayName, ImportFieldVarType(typeCode),
                                                           CustomTypeMode::FromVarType, catalogue.GetCount()));
        if (id < 0)
            return -1;
    }
    // A name listed twice is selected once, but its id is returned both times, so the caller's
    // columns still line up with the sheet.
    if (!catalogue.IsSelected(id))
        catalogue.AppendSelected(id);
    return id;
}
