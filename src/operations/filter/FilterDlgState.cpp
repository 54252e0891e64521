/*
 * Edits a private copy of a filter one condition at a time and hands it back only when the dialog
 * is accepted. Typed values arrive in a ConditionEntry, are trimmed and checked against the
 * reduced operator table, and become a condition that is added to or replaces one in the copy.
 * Refusals end in a message box, while failures of the filter's own construction throw. Level 1
 * may hold conditions only while level 0 does, so adding, deleting and clearing all guard that
 * order. The radio and combo choices stay outside the copy until Store writes them in, which Save
 * does always and Ok does for a filter that is not empty. After Ok the working copy is gone, and
 * of the methods here only Lines still copes with that.
 */
#include "operations/filter/FilterDlgState.h"

#include "operations/filter/ConditionOperator.h"
#include "operations/filter/SizeUnit.h"
#include "model/values/PropertyType.h"
#include "platform/text/Parse32.h"
#include "shared/base/DateUtilities.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/base/NumberUtilities.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>

namespace PT = PropertyType;
namespace Op = ConditionOperator;
namespace ptext = platform::text;

namespace {

constexpr uint32_t CustomCategory = 256;
constexpr std::string_view FilterErrorTitleText = "Filter Error !";
constexpr std::string_view NoField = "Please Select A Fileld Name";
constexpr std::string_view NoOperator = "Please Select A Condition Term";
constexpr std::string_view NoLow = "Please Give A Proper Low Value";
constexpr std::string_view NoHigh = "Please Give A Proper High Value";
constexpr std::string_view EmptyLow = " Please enter a proper low-Value";
constexpr std::string_view LowNotNumeric = "Low Value not a numeric type.Please enter a proper low-Value";
constexpr std::string_view HighNotNumeric = "High Value not a numeric type.Please enter a proper high-Value";
constexpr std::string_view IntRange = "Low value can not be greater than high value. Please enter correct Low and "
                                      "High value in the respective fields.";
constexpr std::string_view WideRange = "Low-Value greater than high Value.Please enter proper high-Value and low-value";
constexpr std::string_view Unstorable =
    "A condition value cannot hold a comma or a line end: the filter file cannot store it.";

// Pads on the right with spaces. A text already as long as the column is returned whole, not cut,
// so the columns after it shift right.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

bool IsSizeName(std::string_view name)
{
    return EqualsIgnoreCase(name, "Size");
}

// The row is an index into the whole reduced table, not a position within one type's rows, and it
// must be in range because nothing is checked here.
int32_t CodeOf(int32_t row)
{
    return ReducedOperatorTable()[static_cast<std::size_t>(row)].OperatorCode;
}

// A size text in bytes, its unit word read as a size condition reads it.
int64_t SizeInBytes(const std::string& text)
{
    // The leading number is read first because the unit parser needs it along with the text.
    // Comparing the scaled results lets bounds in different units be ordered properly: a smaller
    // number with a larger unit can still be the greater size.
    const int64_t number = ptext::Atoi64(text);
    return ScaleSize(number, ParseSizeUnit(text, number));
}

// Checks run from presence to number format to order, so the comparison only sees texts that
// passed the earlier ones. FieldName must be set, which CheckConditionValues has made sure of
// before calling.
std::optional<std::string> CheckNumbers(const ConditionEntry& entry, int32_t kind, bool takesHigh,
                                        std::string_view rangeMessage)
{
    if (entry.Low.empty())
        return std::string(EmptyLow);
    // Both the type and the name must match. A size text may carry a unit word, so the plain
    // number check would refuse it and is skipped for both bounds.
    const bool sizeText = entry.Type == PT::Int64 && IsSizeName(*entry.FieldName);
    if (!sizeText && !IsValidNumberText(entry.Low, kind))
        return std::string(LowNotNumeric);
    if (!takesHigh)
        return std::nullopt;
    if (!sizeText && !entry.High.empty() && !IsValidNumberText(entry.High, kind))
        return std::string(HighNotNumeric);
    // Each type is compared with the parser of its own width, as reading a 64-bit value with the
    // 32-bit one could misorder large bounds. The test is strict, so equal bounds pass: low 5 with
    // high 5 is accepted, while low 5 with high 3 gives 3 < 5 and returns the range message.
    bool lowAbove = false;
    if (sizeText)
        lowAbove = SizeInBytes(entry.High) < SizeInBytes(entry.Low);
    else if (entry.Type == PT::Double)
        lowAbove = ptext::Atof(entry.High) < ptext::Atof(entry.Low);
    else if (entry.Type == PT::Int64)
        lowAbove = ptext::Atoi64(entry.High) < ptext::Atoi64(entry.Low);
    else
        lowAbove = ptext::Atoi32(entry.High) < ptext::Atoi32(entry.Low);
    return lowAbove ? std::optional<std::string>(rangeMessage) : std::nullopt;
}

// The parser passed in turns a date or time text into an integer, and the range test compares
// those integers. With an operator that takes no high value the low text is only tested for being
// present and is never parsed here.
std::optional<std::string> CheckTimes(const ConditionEntry& entry, bool takesHigh, int32_t (*parse)(std::string_view))
{
    if (entry.Low.empty())
        return std::string(EmptyLow);
    if (takesHigh && parse(entry.High) < parse(entry.Low))
        return std::string(IntRange);
    return std::nullopt;
}

bool HoldsUnstorable(std::string_view text)
{
    return text.find_first_of(",\r\n") != std::string_view::npos;
}

// The reduced table is tried first so that a condition shows the same wording as the operator list
// of this dialog. A condition whose type and operator have no reduced row takes its name from the
// full table instead.
std::string_view OperatorNameOf(uint32_t type, int32_t code)
{
    if (const std::optional<int32_t> row = ReducedOperatorRowIndex(type, code))
        return ReducedOperatorTable()[static_cast<std::size_t>(*row)].OperatorName;
    const int32_t full = OperatorRowIndex(type, code);
    return OperatorTable()[static_cast<std::size_t>(full)].OperatorName;
}

} // namespace

std::vector<std::string> FilterFieldNames(AttributeTemplate& catalogue)
{
    std::vector<std::string> names;
    // FirstSelected and NextSelected take no position from the caller, so the catalogue keeps the
    // place itself. Starting another such walk on the same catalogue inside this loop would
    // disturb it.
    for (AttributeDefinition* definition = catalogue.FirstSelected(); definition != nullptr;
         definition = catalogue.NextSelected()) {
        if (definition->GetCategory() != CustomCategory)
            names.push_back(definition->GetDisplayName());
    }
    std::vector<const AttributeDefinition*> others;
    // Skipping the selected ids keeps a field already listed above from appearing twice.
    for (AttributeTemplateIterator walk(catalogue); walk.GetNode() != nullptr; walk.Next()) {
        const AttributeDefinition& definition = walk.GetNode()->GetDefinition();
        if (definition.GetCategory() != CustomCategory && !catalogue.IsSelected(definition.GetId()))
            others.push_back(&definition);
    }
    // The stable sort keeps the order of the walk for definitions that share an id.
    std::stable_sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->GetId() < b->GetId(); });
    for (const AttributeDefinition* definition : others)
        names.push_back(definition->GetDisplayName());
    return names;
}

// The order of the tests decides the result. A field shown as "Size", in any letter case, counts
// as a size even when its type is a date or a time, but a Yes/No field stays Yes/No whatever its
// name.
FilterValueKind ValueKindOf(const AttributeDefinition& definition)
{
    if (definition.GetValueType() == PT::YesNo)
        return FilterValueKind::YesNo;
    if (IsSizeName(definition.GetDisplayName()))
        return FilterValueKind::Size;
    if (definition.GetValueType() == PT::Date)
        return FilterValueKind::Date;
    if (definition.GetValueType() == PT::Time)
        return FilterValueKind::Time;
    return FilterValueKind::Other;
}

// Gives -1 when the table has no row for the type, which callers must test before using it as an
// index.
int32_t FirstReducedRowOfType(uint32_t type)
{
    const auto table = ReducedOperatorTable();
    const auto first =
        std::find_if(table.begin(), table.end(), [type](const auto& row) { return row.PropertyType == type; });
    return first == table.end() ? -1 : static_cast<int32_t>(first - table.begin());
}

std::span<const OperatorTableRow> ReducedRowsOfType(uint32_t type)
{
    const int32_t first = FirstReducedRowOfType(type);
    if (first < 0)
        return {};
    const auto table = ReducedOperatorTable();
    // Counts on the rows of one type standing next to each other, since the run ends at the first
    // row of another type. With the first row at 4 and another type starting at 7, the span holds
    // the 3 rows 4 to 6. A position in the span plus the first row gives the index that
    // ConditionEntry::Row holds.
    std::size_t end = static_cast<std::size_t>(first);
    while (end < table.size() && table[end].PropertyType == type)
        ++end;
    return table.subspan(static_cast<std::size_t>(first), end - static_cast<std::size_t>(first));
}

// The positions are the ApplyTo values that Choices and Store cast to and from, so "Files" must
// stay at 0 and "Both" at 2, the two fallbacks Choices uses.
std::vector<std::string> ApplyToChoices(bool preInspection)
{
    if (preInspection)
        return {"Files", "Folders"};
    return {"Files", "Folders", "Both"};
}

// Missing choices are reported before the values are touched, so an entry without a field or
// operator is left untrimmed.
std::optional<std::string> CheckConditionValues(ConditionEntry& entry)
{
    if (!entry.FieldName)
        return std::string(NoField);
    if (!entry.Row)
        return std::string(NoOperator);
    Trim(entry.Low);
    Trim(entry.High);
    const OperatorTableRow& row = ReducedOperatorTable()[static_cast<std::size_t>(*entry.Row)];
    const int32_t code = row.OperatorCode;
    // This operator needs no values, so whatever is left in the edits is not checked.
    // BuildListLine clears it later.
    if (code == Op::IsEmpty)
        return std::nullopt;
    const bool takesHigh = TakesHighValue(code);
    // Whether values are required follows the type of the table row, while the switch below
    // follows entry.Type. The caller must set both from the same field, or a value could be judged
    // by the rules of another type.
    if (row.PropertyType != PT::YesNo) {
        if (entry.Low.empty())
            return std::string(NoLow);
        if (takesHigh && entry.High.empty())
            return std::string(NoHigh);
    }
    switch (entry.Type) {
    case PT::Int: return CheckNumbers(entry, NumberKindInt, takesHigh, IntRange);
    case PT::Long: return CheckNumbers(entry, NumberKindLong, takesHigh, WideRange);
    case PT::Int64: return CheckNumbers(entry, NumberKindInt64, takesHigh, WideRange);
    case PT::Double: return CheckNumbers(entry, NumberKindDouble, takesHigh, WideRange);
    case PT::Text: return entry.Low.empty() ? std::optional<std::string>(EmptyLow) : std::nullopt;
    case PT::YesNo:
        return code == Op::Yes || code == Op::No ? std::nullopt
                                                 : std::optional<std::string>("Invalid Condition Operator");
    case PT::Date: return CheckTimes(entry, takesHigh, &DateTextToInt);
    case PT::Time: return CheckTimes(entry, takesHigh, &TimeTextToInt);
    default: return std::nullopt;
    }
}

// Besides making the text, this clears the values that the operator does not take, and
// MakeCondition relies on that. When the texts fit their columns, the operator starts at offset
// 27, the low value at 27 + 20 = 47 and the high value at 47 + 27 = 74.
ListLine BuildListLine(ConditionEntry& entry)
{
    if (!entry.FieldName)
        return {std::nullopt, std::string(NoField)};
    std::string line = Padded(*entry.FieldName, FieldNameColumn);
    if (!entry.Row)
        return {std::nullopt, std::string(NoOperator)};
    const OperatorTableRow& row = ReducedOperatorTable()[static_cast<std::size_t>(*entry.Row)];
    line += Padded(std::string(row.OperatorName), OperatorColumn);
    if (row.PropertyType == PT::YesNo || row.OperatorCode == Op::IsEmpty) {
        entry.Low.clear();
        entry.High.clear();
        return {line, {}};
    }
    if (entry.Low.empty())
        return {std::nullopt, std::string(NoLow)};
    if (!TakesHighValue(row.OperatorCode)) {
        entry.High.clear();
        return {line + entry.Low, {}};
    }
    if (entry.High.empty())
        return {std::nullopt, std::string(NoHigh)};
    return {line + Padded(entry.Low, LowValueColumn) + entry.High, {}};
}

// Pads a column only when another follows it, so a line has no padding after its last text. Which
// columns appear depends on the values the condition holds, not on its operator.
std::string ConditionListLine(const ConditionExpr& condition)
{
    std::string line = Padded(condition.GetFieldName(), FieldNameColumn);
    const std::string_view name = OperatorNameOf(condition.GetPropertyType(), condition.GetOperator());
    if (!condition.HasLowValue())
        return line + std::string(name);
    line += Padded(std::string(name), OperatorColumn);
    if (!condition.HasHighValue())
        return line + condition.GetLowValueText();
    return line + Padded(condition.GetLowValueText(), LowValueColumn) + condition.GetHighValueText();
}

// Makes an empty filter when none is kept, so that FilterDlgState finds one to copy and does not
// throw.
PostInspectionFilterHolder::PostInspectionFilterHolder(InspectionFilters& filters)
    : filters_(filters), catalogue_(new AttributeTemplate(DefaultTemplateName))
{
    if (!filters_.Post)
        filters_.Post.Reset(new Filter);
}

Filter* PostInspectionFilterHolder::GetFilter()
{
    return filters_.Post.Get();
}

void PostInspectionFilterHolder::SetFilter(OwnedPtr<Filter> filter)
{
    // Ownership moves to the kept filters. Ok passes nothing for an empty filter, which leaves
    // Post unset until a holder is constructed again.
    filters_.Post.Reset(filter.Release());
}

FilterDlgState::FilterDlgState(FilterHolder& holder, FilterFileSettings settings, InspectionFilters& filters,
                               WindowHandle owner)
    : holder_(holder), settings_(settings), filters_(filters), owner_(owner)
{
    const Filter* given = holder.GetFilter();
    if (given == nullptr)
        throw Exception("Filter Object Not Found", ExceptionSeverity::Fatal, "FilterDlgProc", __LINE__);
    // A deep working copy keeps the edits away from the holder, so leaving the dialog without Ok
    // changes nothing there.
    working_ = MakeOwned<Filter>(*given);
}

void FilterDlgState::Refuse(std::string_view title, std::string_view text) const
{
    ShowMessageBox(title, text, owner_);
}

std::vector<std::string> FilterDlgState::Lines(int32_t level) const
{
    std::vector<std::string> lines;
    // Without a working copy, as after Ok, or without the level, the result is an empty list.
    if (const ConditionList* list = working_ ? working_->GetLevel(level) : nullptr) {
        for (int32_t slot = 0; slot < list->GetCount(); ++slot) {
            if (const ConditionExpr* condition = list->GetCondition(slot))
                lines.push_back(ConditionListLine(*condition));
        }
    }
    return lines;
}

FilterDlgChoices FilterDlgState::Choices() const
{
    FilterDlgChoices choices;
    // A level that does not exist yet shows "Files" (0) in pre-inspection mode, where "Both" is
    // not offered, and "Both" (2) otherwise. Its match mode shows as Any.
    const int32_t fallback = settings_.PreFilter.PreInspectionMode ? 0 : 2;
    for (int32_t level = 0; level < 2; ++level) {
        const ConditionList* list = working_->GetLevel(level);
        const auto index = static_cast<std::size_t>(level);
        choices.Any[index] = list == nullptr || list->GetMode() != MatchMode::All;
        choices.ApplyTo[index] = list != nullptr ? static_cast<int32_t>(list->GetApplyTo()) : fallback;
    }
    choices.NextLevel = working_->GetSecondLevel();
    choices.Or = working_->GetCombination() == LevelCombination::Or;
    return choices;
}

// What Add and Modify share once the value is read: the checks, the line, the condition.
// Nothing on a refusal.
std::optional<OwnedPtr<ConditionExpr>> FilterDlgState::MakeCondition(int32_t level, ConditionEntry& entry)
{
    // Tested before the values, so a user who starts in the second level hears of the missing
    // first level rather than of a typing mistake.
    if (level == 1 && working_->GetLevel(0) == nullptr) {
        Refuse(FilterErrorBox, "Level 1 is Empty.\nPlease add condition in Level 1.");
        return std::nullopt;
    }
    if (const std::optional<std::string> message = CheckConditionValues(entry)) {
        Refuse(FilterErrorTitleText, *message);
        return std::nullopt;
    }
    const ListLine line = BuildListLine(entry);
    if (!line.Line) {
        Refuse(FilterErrorTitleText, line.Message);
        return std::nullopt;
    }
    // Must come after BuildListLine, which has cleared the values the operator ignores. Otherwise
    // a comma left in an unused high value would refuse a valid condition.
    if (HoldsUnstorable(entry.Low) || HoldsUnstorable(entry.High)) {
        Refuse(FilterErrorTitleText, Unstorable);
        return std::nullopt;
    }
    try {
        // The high value goes before the low one. Both are strings, so swapping them would compile
        // and silently reverse the range.
        return CreateConditionExpr(*entry.FieldName, Catalogue(), CodeOf(*entry.Row), entry.High, entry.Low,
                                   *entry.Row);
    } catch (const ConditionError& error) {
        Refuse(FilterErrorTitleText, error.Text());
        return std::nullopt;
    }
}

bool FilterDlgState::Add(int32_t level, ConditionEntry& entry)
{
    std::optional<OwnedPtr<ConditionExpr>> condition = MakeCondition(level, entry);
    if (!condition)
        return false;
    if (!working_->AddCondition(level, *condition)) {
        Refuse(FilterErrorTitleText, "Failed To Add Condition.");
        // Only this failure empties the entry. After a refusal from MakeCondition the typed texts
        // stay, so they can be corrected.
        entry = ConditionEntry{};
        return false;
    }
    MarkModified();
    return true;
}

bool FilterDlgState::Modify(int32_t level, int32_t index, ConditionEntry& entry)
{
    const ConditionList* list = working_->GetLevel(level);
    // An index outside the list ends the call before the entry is checked, so no message about the
    // values appears when nothing is selected.
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return false;
    std::optional<OwnedPtr<ConditionExpr>> condition = MakeCondition(level, entry);
    if (!condition)
        return false;
    if (!working_->ReplaceCondition(level, index, std::move(*condition))) {
        Refuse(FilterErrorTitleText, "Failed to modify Condition.\n Please try again");
        return false;
    }
    MarkModified();
    return true;
}

bool FilterDlgState::Delete(int32_t level, int32_t index)
{
    const ConditionList* list = working_->GetLevel(level);
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return false;
    // Only the last condition of level 0 is protected, and only while level 1 exists. With two
    // conditions in level 0 one can go, and the next attempt is refused.
    if (level == 0 && list->GetCount() == 1 && working_->GetLevel(1) != nullptr) {
        Refuse(FilterErrorBox, "Failed to delete condition of Level 1. First clear conditions of Level 2");
        return false;
    }
    working_->RemoveCondition(level, index);
    MarkModified();
    return true;
}

bool FilterDlgState::ClearAll(int32_t level)
{
    if (level == 0 && working_->GetLevel(1) != nullptr) {
        Refuse(FilterErrorBox, "Failed to clear conditions of Level 1. First clear conditions of Level 2");
        return false;
    }
    working_->ClearLevel(level);
    MarkModified();
    return true;
}

void FilterDlgState::Store(const FilterDlgChoices& choices)
{
    if (!working_)
        throw Exception("Filter not set ", ExceptionSeverity::Fatal, "FilterDlgProc", __LINE__);
    // Dereferences the level without a test, so each call below is guarded by its own check that
    // the level exists.
    const auto take = [&](int32_t level) {
        ConditionList* list = working_->GetLevel(level);
        const auto index = static_cast<std::size_t>(level);
        list->SetMode(choices.Any[index] ? MatchMode::Any : MatchMode::All);
        list->SetApplyTo(static_cast<ApplyTo>(choices.ApplyTo[index]));
    };
    if (working_->GetLevel(0) != nullptr)
        take(0);
    // Turning the second level off clears only its flag. Its conditions, match mode and the
    // combination stay in the working copy and return when it is turned on again.
    if (!choices.NextLevel) {
        working_->SetSecondLevel(false);
    } else if (working_->GetLevel(1) != nullptr) {
        working_->SetCombination(choices.Or ? LevelCombination::Or : LevelCombination::And);
        take(1);
        working_->SetSecondLevel(true);
    }
}

void FilterDlgState::Save(const FilterDlgChoices& choices)
{
    // The choices go in first because the file is written from the working copy, whose header
    // would otherwise hold the earlier radio states.
    Store(choices);
    std::string refusal;
    if (!working_->Save(owner_, settings_, &refusal))
        Refuse(FilterErrorTitleText, "Failed to save filter.\n Please try again\n" + refusal);
}

void FilterDlgState::Load(const FilterDlgChoices& choices, const std::function<int()>& askSave)
{
    // The question is asked only when the copy has unsaved changes. An unmodified filter goes
    // straight to loading.
    if (working_->IsModified() && askSave() == 1) {
        Save(choices);
        return;
    }
    std::string refusal;
    // A cancelled chooser counts as success in Filter::Load, so the box appears only for a file
    // that could not be loaded.
    if (!working_->Load(owner_, settings_, &refusal))
        Refuse(FilterErrorTitleText, "Failed to load filter.\n Please try again\n" + refusal);
}

void FilterDlgState::Ok(const FilterDlgChoices& choices)
{
    // An empty filter is handed over as no filter at all. The header mirror goes back to Or, Any,
    // Any and no second level, so that it does not keep describing the conditions that were
    // removed.
    if (working_->IsEmpty()) {
        working_.Reset();
        settings_.PreFilter.FilterMirrorCombinationOr = 1;
        settings_.PreFilter.FilterMirrorLevel0Any = 1;
        settings_.PreFilter.FilterMirrorLevel1Any = 1;
        settings_.PreFilter.FilterMirrorSecondLevel = false;
    } else {
        Store(choices);
    }
    // Exactly one place receives the result. In pre-inspection mode the holder keeps the filter it
    // had, although the working copy was made from it.
    if (settings_.PreFilter.PreInspectionMode)
        filters_.Pre.Reset(working_.Release());
    else
        holder_.SetFilter(std::move(working_));
}
