/*
 * Keeps one owned field object per row of the export's attribute table and hands out plain
 * pointers to them by cursor, index or display name. The pointers last only as long as the master
 * that owns the fields. GetFirstField and GetNextField share one cursor, so two walks over the
 * same master at once would disturb each other; GetField and FindFieldByDisplayName leave the
 * cursor alone.
 */
#include "model/exportfields/ExportMaster.h"

#include "model/exportfields/ExportFieldTable.h"
#include "shared/log/Exception.h"

namespace {

// The PropertyType code of text values.
constexpr uint32_t TextValueType = 128;

// Folds only A to Z, so "Title" equals "TITLE", while bytes of accented letters must match
// exactly.
bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

ExportMaster::ExportMaster()
{
    Fields.reserve(ExportFieldTable.size());
    for (const AttributeTableRow& row : ExportFieldTable)
        Fields.push_back(MakeOwned<ExportField>(row));
    Count = static_cast<int32_t>(Fields.size());
    // This loop runs on the member cursor and leaves it at Fields.size(), so GetNextField returns
    // null until GetFirstField has set it to 0.
    for (cursor_ = 0; *cursor_ < Fields.size(); ++*cursor_) {
        ExportField& field = *Fields[*cursor_];
        if (field.State == AttributeState::Shown)
            field.Flags |= ExportFieldFlag::Chosen;
        else
            field.Flags &= ~ExportFieldFlag::Chosen;
    }
}

ExportField* ExportMaster::GetFirstField()
{
    cursor_ = 0;
    return Fields.empty() ? nullptr : Fields.front().Get();
}

ExportField* ExportMaster::GetNextField()
{
    if (!cursor_)
        throw Exception("No more Expor Field in list", ExceptionSeverity::Fatal, "ExportMaster", 423);
    // The cursor stops at Fields.size(): with three fields it goes 0, 1, 2, 3 and stays there, so
    // further calls keep returning null.
    if (*cursor_ < Fields.size())
        ++*cursor_;
    return *cursor_ < Fields.size() ? Fields[*cursor_].Get() : nullptr;
}

ExportField* ExportMaster::GetField(int32_t index) const
{
    if (index < 0 || index >= Count || static_cast<std::size_t>(index) >= Fields.size())
        return nullptr;
    return Fields[static_cast<std::size_t>(index)].Get();
}

ExportField* ExportMaster::FindFieldByDisplayName(std::string_view displayName) const
{
    for (const auto& field : Fields) {
        if (!field->DisplayName)
            throw Exception("Invalid Display Name", ExceptionSeverity::Fatal, "ExportField", 33);
        if (EqualsAsciiIgnoreCase(*field->DisplayName, displayName))
            return field.Get();
    }
    return nullptr;
}

void ExportMaster::ResetTextWidths()
{
    for (auto& field : Fields) {
        if (field->ValueType == TextValueType)
            field->ValueWidth = 0;
    }
}

void ExportMaster::DeleteCustomFields()
{
    CustomFields.clear();
}
