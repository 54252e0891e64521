/*
 * Builds an export field from single values or from an attribute table row, packing the state and
 * three switches into one flag word that IsChosen later tests.
 */
#include "model/exportfields/ExportField.h"

#include "model/attributes/AttributeTable.h"

namespace {

// The switches count as set when nonzero. A Shown attribute that is imposeable but has no second
// flag gets 0x01 + 0x40 + 0x80 = 0xC1.
uint32_t FlagsOf(uint32_t state, int32_t isAttribute, uint8_t imposeable, uint8_t secondFlag)
{
    uint32_t flags = 0;
    if (state == AttributeState::Shown)
        flags |= ExportFieldFlag::Chosen;
    if (secondFlag)
        flags |= ExportFieldFlag::SecondFlag;
    if (isAttribute)
        flags |= ExportFieldFlag::IsAttribute;
    if (imposeable)
        flags |= ExportFieldFlag::Imposeable;
    return flags;
}

// Makes an owned copy, so the field does not depend on the caller's characters; an absent text
// stays absent and does not become an empty one.
std::optional<std::string> CopyOf(std::optional<std::string_view> text)
{
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

} // namespace

// Flags is worked out once from `state`; assigning State afterwards does not change what IsChosen
// returns.
ExportField::ExportField(std::optional<std::string_view> key, uint32_t category,
                         std::optional<std::string_view> displayName, uint32_t valueType, uint32_t initialValueWidth,
                         int32_t controlId, int32_t columnWidth, uint32_t state, int32_t isAttribute, int32_t id,
                         uint8_t imposeable, uint8_t secondFlag)
    : Key(CopyOf(key)), DisplayName(CopyOf(displayName)), ValueWidth(static_cast<int32_t>(initialValueWidth)),
      ControlId(controlId), ColumnWidth(columnWidth), Id(id),
      Flags(FlagsOf(state, isAttribute, imposeable, secondFlag)), Category(category), ValueType(valueType), State(state)
{}

ExportField::ExportField(const AttributeTableRow& row)
    : ExportField(row.Key, row.Category, row.DisplayName, row.ValueType, row.InitialValueWidth, row.ControlId,
                  row.ColumnWidth, row.State, row.IsAttribute, row.Id, row.Imposeable, row.SecondFlag)
{}
