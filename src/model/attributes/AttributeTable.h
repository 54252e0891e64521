// The fixed vocabulary of attributes: 200 rows in id order, and the predefined custom properties.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/attributes/PropertyIds.h"

// Category codes, as the attribute pages and the column settings dialog group them.
namespace AttributeCategory {
inline constexpr uint32_t Internal = 1;
inline constexpr uint32_t General = 2;
inline constexpr uint32_t Summary = 4;
inline constexpr uint32_t DocumentSummary = 8; // shown as "Summary" too (ids 40, 50, 51)
inline constexpr uint32_t Statistics = 16;
inline constexpr uint32_t Others = 32;
inline constexpr uint32_t Outlook = 64;
inline constexpr uint32_t PDF = 128;
inline constexpr uint32_t Custom = 256;
inline constexpr uint32_t Media = 512;
} // namespace AttributeCategory

// The word shown for a category code ("Default" for the internal one, empty for an unknown code).
std::string_view AttributeCategoryWord(uint32_t category);

namespace AttributeState {
inline constexpr uint32_t Available = 2; // may be chosen as a column
inline constexpr uint32_t Shown = 4;     // selected when a template is built
inline constexpr uint32_t Internal = 8;  // never offered
} // namespace AttributeState

struct AttributeTableRow {
    std::string_view Key;
    uint32_t Category;
    std::string_view DisplayName;
    uint32_t ValueType; // a PropertyType code
    uint32_t InitialValueWidth;
    int32_t ControlId;
    int32_t ColumnWidth;
    uint32_t State;
    int32_t IsAttribute;
    int32_t Id;
    uint8_t Imposeable;
    uint8_t SecondFlag;
};

extern const std::array<AttributeTableRow, FixedAttributeCount> AttributeTable;

struct CustomAttributeTableRow {
    std::string_view Name;
    uint16_t Reserved; // always 0
    uint16_t VarType;  // VT_BSTR (8) or VT_DATE (7)
};

inline constexpr std::size_t CustomAttributeCount = 27;

extern const std::array<CustomAttributeTableRow, CustomAttributeCount> CustomAttributeTable;
