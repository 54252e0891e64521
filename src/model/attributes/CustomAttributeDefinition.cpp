/*
 * Builds the definition of a custom property from its VARTYPE or from a directly given mode, and
 * names VARTYPEs for display. CreateCustomAttributeDefinition asks TypeOfMode for a value type and
 * column width, which in turn consults TypeOfVarType only in the FromVarType mode. An empty result
 * on that path means refusal and ends as a null pointer. The original VARTYPE is kept beside the
 * derived value type, because several VARTYPEs share one value type.
 */
#include "model/attributes/CustomAttributeDefinition.h"

#include <cstdio>
#include <optional>

#include "model/attributes/AttributeTable.h"
#include "model/values/PropertyType.h"

namespace {

bool IsNumberVarType(uint16_t vt)
{
    return (vt >= 2 && vt <= 6) || vt == 20;
}
bool IsDateVarType(uint16_t vt)
{
    return vt == 7 || vt == 64;
}
bool IsTextVarType(uint16_t vt)
{
    return vt == 8 || vt == 30 || vt == 31;
}
bool IsBinaryVarType(uint16_t vt)
{
    return (vt >= 65 && vt <= 72) || vt == 4096;
}

struct TypeAndWidth {
    uint32_t ValueType;
    int32_t Width;
};

constexpr TypeAndWidth TextType{PropertyType::Text, 25};
constexpr TypeAndWidth NumberType{PropertyType::Number, 22};
constexpr TypeAndWidth DateType{PropertyType::Date, 10};
constexpr TypeAndWidth YesNoType{PropertyType::YesNo, 1};

std::optional<TypeAndWidth> TypeOfVarType(uint16_t vt)
{
    // Tested first because the vector bit is combined with an element type: 0x1007 must become
    // text, though 7 alone is a date.
    if (vt & VarType::Vector)
        return TextType;
    if (vt == VarType::Empty || vt == VarType::Null)
        return std::nullopt;
    if (IsNumberVarType(vt))
        return NumberType;
    if (IsDateVarType(vt))
        return DateType;
    if (IsTextVarType(vt) || IsBinaryVarType(vt))
        return TextType;
    if (vt == VarType::Bool)
        return YesNoType;
    // A code outside the groups, such as 19, is reported and still kept as text, so only Empty and
    // Null are refused here.
    std::printf("\nUnHandled Type: %d", vt);
    return TextType;
}

std::optional<TypeAndWidth> TypeOfMode(uint32_t mode, uint16_t vt)
{
    switch (mode) {
    case CustomTypeMode::FromVarType: return TypeOfVarType(vt);
    // A number chosen by mode gets width 10, not the 22 used when the VARTYPE decides.
    case CustomTypeMode::Number: return TypeAndWidth{PropertyType::Number, 10};
    case CustomTypeMode::Text: return TextType;
    case CustomTypeMode::YesNo: return YesNoType;
    case CustomTypeMode::Date: return DateType;
    default: return std::nullopt;
    }
}

} // namespace

CustomAttributeDefinition::CustomAttributeDefinition(const AttributeDefinitionFields& fields, uint16_t varType)
    : AttributeDefinition(fields), varType_(varType)
{}

OwnedPtr<AttributeDefinition> CustomAttributeDefinition::Clone() const
{
    auto copy = MakeOwned<CustomAttributeDefinition>(Fields(), varType_);
    // The pixel width is carried over separately from the constructor's fields.
    copy->SetPixelWidth(GetPixelWidth());
    return copy;
}

OwnedPtr<CustomAttributeDefinition> CustomAttributeDefinition::CloneShownOnly() const
{
    AttributeDefinitionFields fields = Fields();
    // Fields() is held in a local copy, so the flag is dropped from the new definition only and
    // this one stays imposeable.
    fields.Flags &= ~AttributeFlags::Imposeable;
    auto copy = MakeOwned<CustomAttributeDefinition>(fields, varType_);
    copy->SetPixelWidth(GetPixelWidth());
    return copy;
}

std::string_view CustomAttributeDefinition::GetTypeName() const
{
    return VarTypeName(varType_);
}

std::string_view VarTypeName(uint16_t vt)
{
    // The vector bit again outranks the element type. The word can be finer than the value type:
    // 65 reads "Binary" here but is stored as Text.
    if (vt & VarType::Vector)
        return "Vector";
    if (vt == VarType::Empty || vt == VarType::Null)
        return "No Type";
    if (IsNumberVarType(vt))
        return "Number";
    if (IsDateVarType(vt))
        return "Date";
    if (IsTextVarType(vt))
        return "Text";
    if (vt == VarType::Bool)
        return "Yes or No";
    if (IsBinaryVarType(vt))
        return "Binary";
    return "Unknown Type";
}

OwnedPtr<CustomAttributeDefinition> CreateCustomAttributeDefinition(std::string_view name, uint16_t varType,
                                                                    uint32_t typeMode, int32_t id)
{
    const auto type = TypeOfMode(typeMode, varType);
    // AttributeTemplate::Add takes this null as nothing to add and returns -1.
    if (!type)
        return {};
    AttributeDefinitionFields fields;
    fields.Id = id;
    fields.Key = name;
    fields.ControlId = 0;
    fields.Category = AttributeCategory::Custom;
    fields.ValueType = type->ValueType;
    // Available rather than Shown, so Add files the property without putting it in the selected
    // list.
    fields.State = AttributeState::Available;
    fields.ColumnWidth = type->Width;
    fields.DisplayName = name;
    fields.SavedColumnWidth = type->Width;
    fields.MaxValueWidth = 0;
    fields.Flags = AttributeFlags::Imposeable;
    return MakeOwned<CustomAttributeDefinition>(fields, varType);
}
