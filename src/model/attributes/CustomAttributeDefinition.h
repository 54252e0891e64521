// A custom property of a catalogue (ids from 200 on), which also remembers the VARTYPE it came with.
#pragma once

#include "model/attributes/AttributeDefinition.h"

// VARTYPE codes that decide a custom property's type.
namespace VarType {
inline constexpr uint16_t Empty = 0;
inline constexpr uint16_t Null = 1;
inline constexpr uint16_t Date = 7;
inline constexpr uint16_t Bstr = 8;
inline constexpr uint16_t Bool = 11;
inline constexpr uint16_t Vector = 0x1000;
} // namespace VarType

// How CreateCustomAttributeDefinition picks the value type: from the VARTYPE, or given directly.
namespace CustomTypeMode {
inline constexpr uint32_t FromVarType = 1;
inline constexpr uint32_t Number = 64;
inline constexpr uint32_t Text = 128;
inline constexpr uint32_t YesNo = 256;
inline constexpr uint32_t Date = 512;
} // namespace CustomTypeMode

class CustomAttributeDefinition : public AttributeDefinition {
public:
    CustomAttributeDefinition(const AttributeDefinitionFields& fields, uint16_t varType);

    OwnedPtr<AttributeDefinition> Clone() const override;
    std::string_view GetTypeName() const override;
    uint16_t GetVariantType() const override { return varType_; }

private:
    uint16_t varType_;
};

// The type word of a VARTYPE, as the custom attribute lists show it.
std::string_view VarTypeName(uint16_t varType);

// Null when the VARTYPE carries no type (0 or 1 with mode 1) or the mode is unknown: such a
// property is refused and nothing is added.
OwnedPtr<CustomAttributeDefinition> CreateCustomAttributeDefinition(std::string_view name, uint16_t varType,
                                                                    uint32_t typeMode, int32_t id);
