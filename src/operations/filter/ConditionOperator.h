// The operators of filter conditions and the tables that offer them per attribute type: the full
// table of the Filter and Search dialogs and the reduced one whose rows the filter file stores.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ConditionOperator {
inline constexpr int32_t EqualTo = 0;
inline constexpr int32_t NotEqualTo = 1;
inline constexpr int32_t GreaterThan = 3;
inline constexpr int32_t LesserThan = 4;
inline constexpr int32_t Between = 7;
inline constexpr int32_t NotBetween = 8;
inline constexpr int32_t Containing = 9;
inline constexpr int32_t NotContaining = 10;
inline constexpr int32_t StartsWith = 11;
inline constexpr int32_t EndsWith = 12;
inline constexpr int32_t IsEmpty = 13;
inline constexpr int32_t IsNotEmpty = 14;
inline constexpr int32_t Yes = 15;
inline constexpr int32_t No = 16;
} // namespace ConditionOperator

// Between and Not Between compare with both values.
constexpr bool TakesHighValue(int32_t code)
{
    return code == ConditionOperator::Between || code == ConditionOperator::NotBetween;
}

struct OperatorTableRow {
    uint32_t PropertyType;
    int32_t OperatorCode;
    std::string_view OperatorName;
};

inline constexpr std::size_t OperatorTableSize = 63;
inline constexpr std::size_t ReducedOperatorTableSize = 49;

std::span<const OperatorTableRow, OperatorTableSize> OperatorTable();
std::span<const OperatorTableRow, ReducedOperatorTableSize> ReducedOperatorTable();

// The rows offered for a type, in their order (empty for a type without operators).
std::span<const OperatorTableRow> OperatorRowsOfType(uint32_t type);
// The first OperatorTable row with the type and code; 0 when there is none.
int32_t OperatorRowIndex(uint32_t type, int32_t code);
// The ReducedOperatorTable row with the type and code, if it has one.
std::optional<int32_t> ReducedOperatorRowIndex(uint32_t type, int32_t code);
