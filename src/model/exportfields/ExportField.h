// One exportable attribute with its display name, widths and export flag.
#pragma once

#include "shared/base/Base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ExportFieldFlag {
inline constexpr uint32_t Chosen = 0x01;      // chosen for export
inline constexpr uint32_t SecondFlag = 0x04;  // the row's second flag
inline constexpr uint32_t IsAttribute = 0x40; // a real attribute of the files
inline constexpr uint32_t Imposeable = 0x80;  // may be written back
} // namespace ExportFieldFlag

struct AttributeTableRow;

class ExportField : public Base {
public:
    ExportField(std::optional<std::string_view> key, uint32_t category, std::optional<std::string_view> displayName,
                uint32_t valueType, uint32_t initialValueWidth, int32_t controlId, int32_t columnWidth, uint32_t state,
                int32_t isAttribute, int32_t id, uint8_t imposeable, uint8_t secondFlag);
    explicit ExportField(const AttributeTableRow& row);

    bool IsChosen() const { return (Flags & ExportFieldFlag::Chosen) != 0; }

    std::optional<std::string> Key;
    std::optional<std::string> DisplayName;
    int32_t ValueWidth;
    int32_t ControlId;
    int32_t ColumnWidth;
    int32_t Id;
    uint32_t Flags;
    uint32_t Category;
    uint32_t ValueType;
    int32_t Alignment = 2;
    uint32_t State;
};
