// What the Filter and Search dialogs decide, apart from their widgets: the field and operator
// lists, which value edits and pickers an operator opens, the checks of a typed row, and turning
// the listed rows into the conditions of a filter.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::string_view FilterErrorTitle = "Filter Error !";
inline constexpr std::string_view FailedToAddCondition = "Failed To Add Condition.";

struct FieldEntry {
    std::string DisplayName;
    int32_t Id = 0;
    uint32_t Type = 0;
};

// The shown attributes first, in their order, then every other one by id; internal ones
// (category 1) are left out.
std::vector<FieldEntry> FieldListOf(AttributeTemplate& catalogue);

// Which dialog asks: the Search dialog treats every 64-bit field as a size.
enum class ConditionDialog { Filter, Search };

struct ValueControls {
    bool LowEdit = false;
    bool HighEdit = false;
    bool LowPicker = false;
    bool HighPicker = false;
};

// Whether a field selection leaves the value edits enabled.
bool ValueEditsEnabledFor(uint32_t type, ConditionDialog dialog);
// The states after a field or operator selection; none where the type changes nothing.
std::optional<ValueControls> OperatorRule(const FieldEntry& field, int32_t code, ConditionDialog dialog);

enum class PickerKind { None, Size, Date, Time };
PickerKind PickerFor(const FieldEntry& field, ConditionDialog dialog);

// One listed condition, as the dialogs' lists hold it.
struct ConditionRow {
    std::string FieldName;
    int32_t Id = 0;
    std::string OperatorName;
    std::string LowValue;
    std::string HighValue;
    int32_t Code = 0;
};

struct RowCheck {
    bool Valid = false;
    std::string Message; // shown in a box titled by Title when not empty
    std::string_view Title = FilterErrorTitle;
};

// The Filter dialog's check of a typed row; the values are trimmed in place.
RowCheck CheckFilterRow(const std::optional<FieldEntry>& field, std::optional<int32_t> code, std::string& low,
                        std::string& high);

// The rows of a level, as the Filter dialog lists them.
std::vector<ConditionRow> RowsOfLevel(const ConditionList* level);

// The Filter dialog's settings as its OK applies them.
struct FilterDialogRows {
    std::vector<ConditionRow> Level1;
    std::vector<ConditionRow> Level2;
    bool Level1Any = true;
    bool AddNextLevel = false;
    bool CombinationOr = true;
    bool Level2Any = true;
    bool RemoveEmptyFolders = true;
};

// The messages to show, in order (a full level, a condition that could not be made); the
// filter holds what could be added.
std::vector<std::string> ApplyFilterRows(const FilterDialogRows& rows, AttributeTemplate& catalogue, Filter& filter);

// The Search dialog's OK: level 0 is rebuilt from the rows, in match mode All. A message when a
// row could not be added (the dialog then stays open).
std::optional<std::string> ApplySearchRows(const std::vector<ConditionRow>& rows, AttributeTemplate& catalogue,
                                           Filter& filter);
