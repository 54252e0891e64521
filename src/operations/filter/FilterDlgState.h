// Dialog 214 "Filter" of the older front end, apart from its widgets: a working copy of the
// holder's filter edited condition by condition, with the dialog's checks, its list lines, its
// Save, Load and Ok. Refusals are shown in boxes owned by the dialog.
#pragma once

#include "operations/filter/FilterHolder.h"
#include "operations/filter/InspectionFilters.h"
#include "shared/boxes/UserInterface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct OperatorTableRow;

// How a field's values are entered: Yes/No, a size ("Size"), a date, a time, or typed.
enum class FilterValueKind : int32_t { YesNo = 0, Size = 1, Date = 2, Time = 3, Other = 4 };

inline constexpr std::string_view FilterErrorBox = "Filter Error";
inline constexpr std::size_t FieldNameColumn = 27;
inline constexpr std::size_t OperatorColumn = 20;
inline constexpr std::size_t LowValueColumn = 27;

// The field names offered: the shown attributes in their order, then every other one by id;
// custom attributes (category 256) are left out.
std::vector<std::string> FilterFieldNames(AttributeTemplate& catalogue);
FilterValueKind ValueKindOf(const AttributeDefinition& definition);
// The rows of the reduced operator table offered for a type, and the index of the first.
std::span<const OperatorTableRow> ReducedRowsOfType(uint32_t type);
int32_t FirstReducedRowOfType(uint32_t type);
// "Files", "Folders", and "Both" outside pre-inspection mode.
std::vector<std::string> ApplyToChoices(bool preInspection);

// What is typed for one condition: the field, its reduced-table row and the value texts.
struct ConditionEntry {
    std::optional<std::string> FieldName;
    uint32_t Type = 0;
    std::optional<int32_t> Row;
    std::string Low;
    std::string High;
};

// The check of the values, which are trimmed in place; the message when they fail.
std::optional<std::string> CheckConditionValues(ConditionEntry& entry);
// The list line of the entry (values that the operator does not take are cleared), or the message.
struct ListLine {
    std::optional<std::string> Line;
    std::string Message;
};
ListLine BuildListLine(ConditionEntry& entry);
// The list line of a held condition.
std::string ConditionListLine(const ConditionExpr& condition);

// The choices of the dialog's radios and combos, stored into the working copy before Save and Ok.
struct FilterDlgChoices {
    std::array<bool, 2> Any{true, true};
    std::array<int32_t, 2> ApplyTo{2, 2};
    bool NextLevel = false;
    bool Or = true;
};

class FilterDlgState {
public:
    // Throws Exception "Filter Object Not Found" when the holder has no filter. The filter file
    // settings give the dialog's mode and take its header mirror; in pre-inspection mode Ok
    // leaves the result as the kept pre-inspection filter.
    FilterDlgState(FilterHolder& holder, FilterFileSettings settings, InspectionFilters& filters, WindowHandle owner);

    Filter& Working() { return *working_; }
    AttributeTemplate& Catalogue() { return holder_.GetCatalogue(); }
    std::vector<std::string> Lines(int32_t level) const;
    // The dialog's view of the working copy, as opening and a refresh show it.
    FilterDlgChoices Choices() const;

    // Each true when done; otherwise the box was shown and nothing changed.
    bool Add(int32_t level, ConditionEntry& entry);
    bool Modify(int32_t level, int32_t index, ConditionEntry& entry);
    bool Delete(int32_t level, int32_t index);
    bool ClearAll(int32_t level);
    void MarkModified() { working_->SetModified(true); }

    void Store(const FilterDlgChoices& choices);
    void Save(const FilterDlgChoices& choices);
    // `askSave` is dialog 217: IDOK saves (and loads nothing), 0 loads.
    void Load(const FilterDlgChoices& choices, const std::function<int()>& askSave);
    // Hands the working copy (or nothing) over; the state holds no filter afterwards.
    void Ok(const FilterDlgChoices& choices);

private:
    std::optional<OwnedPtr<ConditionExpr>> MakeCondition(int32_t level, ConditionEntry& entry);
    void Refuse(std::string_view title, std::string_view text) const;

    FilterHolder& holder_;
    FilterFileSettings settings_;
    InspectionFilters& filters_;
    WindowHandle owner_;
    OwnedPtr<Filter> working_;
};
