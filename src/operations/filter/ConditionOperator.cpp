/*
 * Holds the operators offered for each attribute type in one constant table and derives a shorter
 * table from it at compile time. The lookups turn a type into its run of rows, or a type and
 * operator code into a row index in either table. An index is valid only for the table it came
 * from, since the left-out rows shift the later ones. Row order therefore matters to whoever keeps
 * an index.
 */
#include "operations/filter/ConditionOperator.h"

#include "model/values/PropertyType.h"

#include <algorithm>
#include <array>

namespace {

using namespace ConditionOperator;
namespace PT = PropertyType;

// The eight operators every plain number type offers.
#define QDX_NUMBER_ROWS(type)                                                                             \
    {type, EqualTo, "Equal To"}, {type, NotEqualTo, "Not Equal To"}, {type, GreaterThan, "Greater Than"}, \
        {type, LesserThan, "Lesser Than"}, {type, Between, "Between"}, {type, NotBetween, "Not Between"}, \
        {type, IsEmpty, "Is Zero"},                                                                       \
    {                                                                                                     \
        type, IsNotEmpty, "Is Not Zero"                                                                   \
    }

// The rows of a type must stay next to each other, because OperatorRowsOfType returns a single
// run. The size has to follow any change: 8 Text, 32 for the four plain number types, 8 Date, 6
// Time, 2 YesNo and 7 Number rows make 63. An initializer with more rows does not compile, but one
// with fewer is filled up with zeroed rows.
constexpr std::array<OperatorTableRow, OperatorTableSize> FullTable = {{
    {PT::Text, EqualTo, "Equal To"},
    {PT::Text, NotEqualTo, "Not Equal To"},
    {PT::Text, Containing, "Containing"},
    {PT::Text, NotContaining, "Not Containing"},
    {PT::Text, StartsWith, "Starts With"},
    {PT::Text, EndsWith, "Ends With"},
    {PT::Text, IsEmpty, "Is Empty"},
    {PT::Text, IsNotEmpty, "Is Not Empty"},
    QDX_NUMBER_ROWS(PT::Int),
    QDX_NUMBER_ROWS(PT::Double),
    QDX_NUMBER_ROWS(PT::Int64),
    QDX_NUMBER_ROWS(PT::Long),
    {PT::Date, EqualTo, "Equal To"},
    {PT::Date, NotEqualTo, "Not Equal To"},
    {PT::Date, GreaterThan, "After"},
    {PT::Date, LesserThan, "Before"},
    {PT::Date, Between, "Between"},
    {PT::Date, NotBetween, "Not Between"},
    {PT::Date, IsEmpty, "Is Empty"},
    {PT::Date, IsNotEmpty, "Is Not Empty"},
    {PT::Time, GreaterThan, "After"},
    {PT::Time, LesserThan, "Before"},
    {PT::Time, Between, "Between"},
    {PT::Time, NotBetween, "Not Between"},
    {PT::Time, IsEmpty, "Is Empty"},
    {PT::Time, IsNotEmpty, "Is Not Empty"},
    {PT::YesNo, Yes, "Yes"},
    {PT::YesNo, No, "No"},
    {PT::Number, EqualTo, "Equal To"},
    {PT::Number, GreaterThan, "Greater Than"},
    {PT::Number, LesserThan, "Lesser Than"},
    {PT::Number, Between, "Between"},
    {PT::Number, NotBetween, "Not Between"},
    {PT::Number, IsEmpty, "Is Zero"},
    {PT::Number, IsNotEmpty, "Is Not Zero"},
}};

#undef QDX_NUMBER_ROWS

// The full table without its "Is Not Empty" / "Is Not Zero" rows and without the Number rows.
constexpr std::array<OperatorTableRow, ReducedOperatorTableSize> MakeReducedTable()
{
    std::array<OperatorTableRow, ReducedOperatorTableSize> reduced{};
    std::size_t next = 0;
    for (const OperatorTableRow& row : FullTable) {
        // This drops the 7 Number rows and the 7 Is Not Empty or Is Not Zero rows of the other
        // types, which leaves 63 - 14 = 49. One row too many would write past the array and stop
        // the compilation; one too few would leave a zeroed row at the end.
        if (row.OperatorCode != IsNotEmpty && row.PropertyType != PT::Number)
            reduced[next++] = row;
    }
    return reduced;
}

constexpr std::array<OperatorTableRow, ReducedOperatorTableSize> ReducedTable = MakeReducedTable();

} // namespace

std::span<const OperatorTableRow, OperatorTableSize> OperatorTable()
{
    return FullTable;
}

std::span<const OperatorTableRow, ReducedOperatorTableSize> ReducedOperatorTable()
{
    return ReducedTable;
}

std::span<const OperatorTableRow> OperatorRowsOfType(uint32_t type)
{
    // The run starts at the first row of the type and ends before the next row of another type:
    // Time gives rows 48 to 53. For a type not in the table both searches end at the table's end,
    // which makes an empty span.
    const auto first = std::find_if(FullTable.begin(), FullTable.end(),
                                    [type](const OperatorTableRow& row) { return row.PropertyType == type; });
    const auto last =
        std::find_if(first, FullTable.end(), [type](const OperatorTableRow& row) { return row.PropertyType != type; });
    return {first, last};
}

int32_t OperatorRowIndex(uint32_t type, int32_t code)
{
    for (std::size_t i = 0; i < FullTable.size(); ++i) {
        if (FullTable[i].PropertyType == type && FullTable[i].OperatorCode == code)
            return static_cast<int32_t>(i);
    }
    // Row 0 is also the real index of Equal To for Text, so the result alone does not tell a
    // caller whether the pair was found.
    return 0;
}

std::optional<int32_t> ReducedOperatorRowIndex(uint32_t type, int32_t code)
{
    // The same pair has different indexes in the two tables: After for Time is row 48 in the full
    // table and row 42 here, because six Is Not Empty or Is Not Zero rows before it are gone.
    // Number has no row here, so its conditions give no index.
    for (std::size_t i = 0; i < ReducedTable.size(); ++i) {
        if (ReducedTable[i].PropertyType == type && ReducedTable[i].OperatorCode == code)
            return static_cast<int32_t>(i);
    }
    return std::nullopt;
}
