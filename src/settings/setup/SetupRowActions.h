// What the parser, the writer, the resets and the facade do with one row of a record's table.
#pragma once

#include "settings/Parser.h"
#include "settings/setup/SetupRow.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Parse32.h"

#include <span>
#include <string>

namespace setuprow {

// The value of a flag in its form's two words, or none for any other value.
inline std::optional<bool> FlagOf(SetupForm form, std::string_view value)
{
    using platform::text::EqualsIgnoreAsciiCase;
    switch (form) {
    case SetupForm::OnOff:
        if (value == "ON" || value == "OFF")
            return value == "ON";
        return std::nullopt;
    case SetupForm::True:
        if (value == "TRUE" || value == "FALSE")
            return value == "TRUE";
        return std::nullopt;
    case SetupForm::TrueAnyCase:
        if (EqualsIgnoreAsciiCase(value, "TRUE") || EqualsIgnoreAsciiCase(value, "FALSE"))
            return EqualsIgnoreAsciiCase(value, "TRUE");
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The value a flag row reads; a value outside its form refuses the entry.
inline std::optional<bool> ReadFlag(SetupForm form, Parser& parser, std::string_view value)
{
    const std::optional<bool> flag = FlagOf(form, value);
    if (!flag)
        parser.Reject();
    return flag;
}

inline const char* FlagWord(SetupForm form, bool flag)
{
    if (form == SetupForm::True || form == SetupForm::TrueAnyCase)
        return flag ? "TRUE" : "FALSE";
    return flag ? "ON" : "OFF";
}

// A number beyond 32 bits or the row's bounds is refused rather than cut to a limit the user never
// saved; so is a value that begins with no number at all.
template <typename Record>
void ReadInteger(const SetupRow<Record>& row, int32_t& field, Parser& parser, std::string_view value)
{
    const auto parsed = platform::text::StrToLong32(value);
    if (parsed.overflow || parsed.consumed == 0 || parsed.value < row.Minimum || parsed.value > row.Maximum)
        return parser.Reject();
    field = parsed.value;
}

template <typename Record>
void Read(const SetupRow<Record>& row, Parser& parser, Record& record, std::string_view value)
{
    if (row.Read || row.Form == SetupForm::Custom) {
        if (row.Read)
            row.Read(parser, record, value);
        return;
    }
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, bool Record::*>) {
                if (const auto flag = ReadFlag(row.Form, parser, value))
                    record.*field = *flag;
            } else if constexpr (std::is_same_v<Field, int32_t Record::*>) {
                ReadInteger(row, record.*field, parser, value);
            } else if constexpr (!std::is_same_v<Field, std::monostate>) {
                record.*field = std::string(value);
            }
        },
        row.Field);
}

template <typename Record>
void Write(const SetupRow<Record>& row, const Anchor& anchor, const Record& record, std::string& text)
{
    if (row.Position == 0)
        return;
    if (row.Write || row.Form == SetupForm::Custom) {
        if (row.Write)
            row.Write(anchor, record, row.Tag, text);
        return;
    }
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, bool Record::*>) {
                AppendSetupLine(text, row.Tag, FlagWord(row.Form, record.*field));
            } else if constexpr (std::is_same_v<Field, int32_t Record::*>) {
                AppendSetupLine(text, row.Tag, std::to_string(record.*field));
            } else if constexpr (std::is_same_v<Field, std::string Record::*>) {
                AppendSetupLine(text, row.Tag, record.*field);
            } else if constexpr (std::is_same_v<Field, std::optional<std::string> Record::*>) {
                if (const auto& set = record.*field)
                    AppendSetupLine(text, row.Tag, *set);
            }
        },
        row.Field);
}

// Sets a flag or number field to the value; texts keep theirs.
template <typename Record>
void SetNumber(const SetupRow<Record>& row, Record& record, int32_t value)
{
    if (const auto* flag = std::get_if<bool Record::*>(&row.Field))
        record.** flag = value != 0;
    else if (const auto* number = std::get_if<int32_t Record::*>(&row.Field))
        record.** number = value;
}

template <typename Record>
std::optional<int32_t> Number(const SetupRow<Record>& row, const Record& record)
{
    if (const auto* flag = std::get_if<bool Record::*>(&row.Field))
        return record.**flag ? 1 : 0;
    if (const auto* number = std::get_if<int32_t Record::*>(&row.Field))
        return record.**number;
    return std::nullopt;
}

// The default of every flag, number and text of the table.
template <typename Record>
void ApplyDefaults(Record& record, std::span<const SetupRow<Record>> rows)
{
    for (const SetupRow<Record>& row : rows) {
        SetNumber(row, record, row.Default);
        if (const auto* text = std::get_if<std::optional<std::string> Record::*>(&row.Field))
            (record.**text).reset();
    }
}

template <typename Record>
void Reset(const SetupRow<Record>& row, Record& record, ResetGroup group)
{
    if (row.Reset == ResetGroup::None)
        return;
    if (row.Reset == ResetGroup::Filters)
        SetNumber(row, record, row.Default);
    else if (group == ResetGroup::SettingsFile)
        SetNumber(row, record, row.Cleared);
}

} // namespace setuprow
