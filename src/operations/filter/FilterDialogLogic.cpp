/*
 * Holds the rules behind the filter and search dialogs, working on plain values rather than on
 * controls. FieldListOf supplies the fields to choose from, and OperatorRule and PickerFor settle
 * which inputs a field and operator need. CheckFilterRow tidies and checks an entered row.
 * ApplyFilterRows and ApplySearchRows then rebuild the filter's levels through AddRows, and
 * RowsOfLevel goes the other way, turning a stored level back into rows.
 */
#include "operations/filter/FilterDialogLogic.h"

#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "platform/text/Parse32.h"
#include "shared/base/DateUtilities.h"
#include "shared/base/NumberUtilities.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>

namespace PT = PropertyType;
using namespace ConditionOperator;
namespace ptext = platform::text;

namespace {

// Definitions of this category are kept out of the field list, selected or not.
constexpr uint32_t InternalCategory = 1;

FieldEntry EntryOf(const AttributeDefinition& definition)
{
    return {definition.GetDisplayName(), definition.GetId(), definition.GetValueType()};
}

bool IsFileSize(const FieldEntry& field)
{
    return field.Type == PT::Int64 && field.Id == FILE_SIZE;
}

// A 64-bit field whose values come from the size picker.
bool TakesSizes(const FieldEntry& field, ConditionDialog dialog)
{
    // The search dialog takes sizes for any 64-bit field, the filter dialog for FILE_SIZE alone.
    return field.Type == PT::Int64 && (dialog == ConditionDialog::Search || field.Id == FILE_SIZE);
}

constexpr std::string_view LowNotNumeric = "Low Value not a numeric type.Please enter a proper low-Value";
constexpr std::string_view HighNotNumeric = "High Value not a numeric type.Please enter a proper low-Value";
constexpr std::string_view LowAboveHigh = "Low value can not be greater than high value. Please enter correct Low "
                                          "and High value in the respective fields.";

// The message is copied, but the title is passed on as a view, so it must refer to text that
// outlives the result, as string literals do.
RowCheck Refused(std::string_view message, std::string_view title = FilterErrorTitle)
{
    return {false, std::string(message), title};
}

// Checks the low text, then the high text where the operator takes one, and compares them last,
// when both are known to be numbers. The first failure decides the message.
RowCheck CheckNumbers(uint32_t type, int32_t kind, int32_t code, const std::string& low, const std::string& high)
{
    if (!IsValidNumberText(low, kind))
        return Refused(LowNotNumeric);
    if (!TakesHighValue(code))
        return {true, {}, {}};
    if (!IsValidNumberText(high, kind))
        return Refused(HighNotNumeric);
    // Compared as numbers in the field's own width: low 10 and high 9 are refused, though as text
    // "9" sorts after "10". Equal values pass, so a range may be a single number.
    bool lowAbove = false;
    if (type == PT::Double)
        lowAbove = ptext::Atof(high) < ptext::Atof(low);
    else if (type == PT::Int64)
        lowAbove = ptext::Atoi64(high) < ptext::Atoi64(low);
    else
        lowAbove = ptext::Atoi32(high) < ptext::Atoi32(low);
    return lowAbove ? Refused(LowAboveHigh) : RowCheck{true, {}, {}};
}

RowCheck CheckByType(const FieldEntry& field, int32_t code, const std::string& low, const std::string& high)
{
    switch (field.Type) {
    case PT::Int: return CheckNumbers(field.Type, NumberKindInt, code, low, high);
    case PT::Long: return CheckNumbers(field.Type, NumberKindLong, code, low, high);
    case PT::Double: return CheckNumbers(field.Type, NumberKindDouble, code, low, high);
    case PT::Int64:
        // File sizes come from the size picker, so they are not put through the check for typed
        // numbers.
        if (IsFileSize(field))
            return {true, {}, {}};
        return CheckNumbers(field.Type, NumberKindInt64, code, low, high);
    case PT::Number:
    case PT::Text: return {true, {}, {}};
    case PT::Date:
    case PT::Time: {
        // Both texts become integers first, so the order is that of the dates or times and not of
        // their spelling.
        const auto parse = field.Type == PT::Date ? &DateTextToInt : &TimeTextToInt;
        if (TakesHighValue(code) && parse(high) < parse(low))
            return Refused(LowAboveHigh);
        return {true, {}, {}};
    }
    // A type without a rule is refused with neither message nor title. YesNo does not get this
    // far, as CheckFilterRow accepts it earlier.
    default: return {false, {}, {}};
    }
}

// Adds the rows as conditions of the level; false after the message of a row that could not be
// added, whose remaining rows are dropped.
bool AddRows(const std::vector<ConditionRow>& rows, int32_t level, bool rowIndexIsPosition,
             AttributeTemplate& catalogue, Filter& filter, std::vector<std::string>& messages)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ConditionRow& row = rows[i];
        const AttributeDefinition* definition = catalogue.FindDefinition(row.Id);
        // An id the catalogue does not know gives type 0, and the row still goes on to
        // CreateConditionExpr.
        const uint32_t type = definition != nullptr ? definition->GetValueType() : 0;
        // Search rows record their place in the list. Filter rows record the operator's table row,
        // by which RowsOfLevel finds the operator's name again.
        const int32_t rowIndex = rowIndexIsPosition ? static_cast<int32_t>(i) : OperatorRowIndex(type, row.Code);
        try {
            // The high value goes before the low one here; both are texts, so a swap would compile
            // unnoticed.
            OwnedPtr<ConditionExpr> condition =
                CreateConditionExpr(row.FieldName, catalogue, row.Code, row.HighValue, row.LowValue, rowIndex);
            // On refusal the condition stays with the local pointer and is freed there. Rows added
            // earlier remain in the level.
            if (!filter.AddCondition(level, condition)) {
                messages.emplace_back(FailedToAddCondition);
                return false;
            }
        } catch (const ConditionError& error) {
            messages.push_back(error.Text());
            return false;
        }
    }
    return true;
}

} // namespace

// Puts the selected fields first, in selection order, and the others after them by id. With 7 and
// 3 selected and 9 and 2 not, the list reads 7, 3, 2, 9.
std::vector<FieldEntry> FieldListOf(AttributeTemplate& catalogue)
{
    std::vector<FieldEntry> fields;
    // NextSelected takes no position, so the catalogue keeps it; the loop body must not start
    // another walk over the selection.
    for (AttributeDefinition* definition = catalogue.FirstSelected(); definition != nullptr;
         definition = catalogue.NextSelected()) {
        if (definition->GetCategory() != InternalCategory)
            fields.push_back(EntryOf(*definition));
    }
    std::vector<FieldEntry> others;
    for (AttributeTemplateIterator walk(catalogue); walk.GetNode() != nullptr; walk.Next()) {
        const AttributeDefinition& definition = walk.GetNode()->GetDefinition();
        if (definition.GetCategory() != InternalCategory && !catalogue.IsSelected(definition.GetId()))
            others.push_back(EntryOf(definition));
    }
    // A stable sort keeps fields with equal ids in the order of the walk.
    std::stable_sort(others.begin(), others.end(),
                     [](const FieldEntry& a, const FieldEntry& b) { return a.Id < b.Id; });
    fields.insert(fields.end(), others.begin(), others.end());
    return fields;
}

bool ValueEditsEnabledFor(uint32_t type, ConditionDialog dialog)
{
    if (type == PT::YesNo || type == PT::Date || type == PT::Time)
        return false;
    return !(dialog == ConditionDialog::Search && type == PT::Int64);
}

// Numbers use the first pair of flags, sizes, dates and times the second; the latter flag of a
// pair is set when the operator takes a high value. Nullopt means that there is no rule for the
// type.
std::optional<ValueControls> OperatorRule(const FieldEntry& field, int32_t code, ConditionDialog dialog)
{
    // Asked before the type, because these operators need no value whatever the field is.
    if (code == IsEmpty || code == IsNotEmpty)
        return ValueControls{};
    const bool both = TakesHighValue(code);
    // Must precede the switch, where a size field would be treated as an ordinary Int64.
    if (TakesSizes(field, dialog) || field.Type == PT::Date || field.Type == PT::Time)
        return ValueControls{false, false, true, both};
    switch (field.Type) {
    case PT::Int:
    case PT::Long:
    case PT::Double:
    case PT::Number:
    case PT::Int64: return ValueControls{true, both, false, false};
    case PT::Text: return ValueControls{true, false, false, false};
    case PT::YesNo: return ValueControls{};
    default: return std::nullopt;
    }
}

PickerKind PickerFor(const FieldEntry& field, ConditionDialog dialog)
{
    if (TakesSizes(field, dialog))
        return PickerKind::Size;
    if (field.Type == PT::Date)
        return PickerKind::Date;
    if (field.Type == PT::Time)
        return PickerKind::Time;
    return PickerKind::None;
}

RowCheck CheckFilterRow(const std::optional<FieldEntry>& field, std::optional<int32_t> code, std::string& low,
                        std::string& high)
{
    if (!field)
        return Refused("Please Select A Field Before Adding A Condition", "Filter Error!");
    if (!code)
        return Refused("Please Select A Condition Operator Before Adding A Condition", "Filter Error!");
    // Returns before trimming, so texts left over in the value fields are neither changed nor
    // checked.
    if (*code == IsEmpty || *code == IsNotEmpty || field->Type == PT::YesNo)
        return {true, {}, {}};
    // Trims the caller's own strings, so the caller goes on with the cleaned text. A value of
    // blanks alone becomes empty and is refused below.
    Trim(low);
    Trim(high);
    if (low.empty())
        return Refused("Please Enter A Proper Low Value");
    if (TakesHighValue(*code) && high.empty())
        return Refused("Please Enter A Proper High Value");
    return CheckByType(*field, *code, low, high);
}

std::vector<ConditionRow> RowsOfLevel(const ConditionList* level)
{
    std::vector<ConditionRow> rows;
    if (level == nullptr)
        return rows;
    // Walks all slots and skips the empty ones, so a row's place in the result can differ from its
    // slot.
    for (int32_t slot = 0; slot < MaxConditionsPerLevel; ++slot) {
        const ConditionExpr* condition = level->GetCondition(slot);
        if (condition == nullptr)
            continue;
        const auto table = OperatorTable();
        // A negative index becomes a huge unsigned one, fails the size test below and gives an
        // empty operator name instead of a read outside the table.
        const auto index = static_cast<std::size_t>(condition->GetOperatorRowIndex());
        ConditionRow row;
        row.FieldName = condition->GetFieldName();
        row.Id = condition->GetAttributeId();
        row.OperatorName = index < table.size() ? std::string(table[index].OperatorName) : std::string();
        row.LowValue = condition->HasLowValue() ? condition->GetLowValueText() : std::string();
        row.HighValue = condition->HasHighValue() ? condition->GetHighValueText() : std::string();
        row.Code = condition->GetOperator();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> ApplyFilterRows(const FilterDialogRows& rows, AttributeTemplate& catalogue, Filter& filter)
{
    std::vector<std::string> messages;
    filter.DeleteLevels();
    if (!rows.Level1.empty()) {
        // The list is set up before the rows are added, because AddCondition would create a
        // missing level with Any and the choice of All would be lost.
        filter.SetLevel(MakeOwned<ConditionList>(rows.Level1Any ? MatchMode::Any : MatchMode::All), 0);
        // The result is not needed: a refused row ends its own level, the second level is still
        // built, and the messages of both are returned.
        AddRows(rows.Level1, 0, false, catalogue, filter, messages);
    }
    if (rows.AddNextLevel) {
        // Left as it was without a next level, which changes nothing, since a single level gives
        // the same answer under And and Or.
        filter.SetCombination(rows.CombinationOr ? LevelCombination::Or : LevelCombination::And);
        if (!rows.Level2.empty()) {
            filter.SetLevel(MakeOwned<ConditionList>(rows.Level2Any ? MatchMode::Any : MatchMode::All), 1);
            AddRows(rows.Level2, 1, false, catalogue, filter, messages);
        }
    }
    // Evaluate ignores level 1 while this flag is off, so it has to be set along with the rows of
    // that level.
    filter.SetSecondLevel(rows.AddNextLevel && !rows.Level2.empty());
    filter.SetRemoveEmptyFolders(rows.RemoveEmptyFolders);
    return messages;
}

std::optional<std::string> ApplySearchRows(const std::vector<ConditionRow>& rows, AttributeTemplate& catalogue,
                                           Filter& filter)
{
    // Rebuilt on every OK, so that after a refusal the user can mend the list and try again.
    filter.ClearLevel(0);
    // All makes a node meet every condition of the search.
    filter.SetLevel(MakeOwned<ConditionList>(MatchMode::All), 0);
    std::vector<std::string> messages;
    // AddRows stores a message before it returns false, so front() has one to give.
    if (!AddRows(rows, 0, true, catalogue, filter, messages))
        return messages.front();
    return std::nullopt;
}
