/*
 * Maps the first word of a column's declared type to an engine type number and back, and turns
 * caller text into stored forms: ISO 8601 for dates and times, 1 or 0 for yes/no. Date and time
 * parsing goes by fixed positions: the length of the text picks the form, then DatePart and
 * TimePart check separators, digits and ranges. Text that fits no form comes back as nullopt and
 * not as an exception, and nothing here keeps state between calls.
 */
#include "platform/office/dao/FieldTypes.h"

#include "platform/office/dao/Identifiers.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace platform::dao {

namespace {

std::string_view FirstWord(std::string_view text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    text.remove_prefix(start);
    // An opening parenthesis ends the word too, so "VARCHAR(255)" gives "VARCHAR"; when no
    // delimiter follows, npos makes substr take the whole rest.
    return text.substr(0, text.find_first_of(" \t("));
}

// Reads `digits` digits at `at`; false when they are not all there.
bool Digits(std::string_view text, size_t at, size_t digits, int& value)
{
    if (at + digits > text.size())
        return false;
    const char* first = text.data() + at;
    for (size_t i = 0; i < digits; ++i)
        if (first[i] < '0' || first[i] > '9')
            return false;
    // The characters are known to be digits by now, so no sign gets in, and the two or four digits
    // asked for here can't overflow an int.
    std::from_chars(first, first + digits, value);
    return true;
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<std::string> DatePart(std::string_view text)
{
    int year = 0, month = 0, day = 0;
    // The length is tested first, as it makes the fixed positions readable. Both separators must
    // be the same: "2024-01/05" is refused.
    if (text.size() != 10 || (text[4] != '/' && text[4] != '-') || text[7] != text[4] || !Digits(text, 0, 4, year)
        || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day))
        return std::nullopt;
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table. February gains a day in leap years: 29 is
    // accepted for 2024 but not for 1900.
    if (month < 1 || month > 12 || day < 1
        || day > days[static_cast<std::size_t>(month - 1)] + (month == 2 && IsLeap(year) ? 1 : 0))
        return std::nullopt;
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return std::string(out);
}

std::optional<std::string> TimePart(std::string_view text)
{
    int hour = 0, minute = 0, second = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !Digits(text, 0, 2, hour) || !Digits(text, 3, 2, minute)
        || !Digits(text, 6, 2, second) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return std::string(text);
}

} // namespace

int16_t FieldTypeOfDeclared(std::string_view declared)
{
    static constexpr std::array<std::pair<std::string_view, int16_t>, 7> map{{{"MEMO", FieldType::Memo},
                                                                              {"VARCHAR", FieldType::Text},
                                                                              {"SMALLINT", FieldType::Integer},
                                                                              {"INTEGER", FieldType::Long},
                                                                              {"BIT", FieldType::Boolean},
                                                                              {"DATE", FieldType::Date},
                                                                              {"DATETIME", FieldType::Date}}};
    const std::string_view word = FirstWord(declared);
    for (const auto& [name, type] : map)
        if (SameName(word, name))
            return type;
    return FieldType::Text;
}

// Not a full inverse of FieldTypeOfDeclared: Double or Decimal falls to VARCHAR(255), which reads
// back as Text.
std::string_view DeclaredTypeOf(int16_t type)
{
    switch (type) {
    case FieldType::Memo: return "MEMO";
    case FieldType::Boolean: return "BIT";
    case FieldType::Integer: return "SMALLINT";
    case FieldType::Long: return "INTEGER";
    case FieldType::Date: return "DATETIME";
    default: return "VARCHAR(255)";
    }
}

std::optional<std::string> IsoDateText(std::string_view text)
{
    if (text.size() == 8)
        return TimePart(text);
    if (text.size() == 10)
        return DatePart(text);
    // 19 characters are a date of 10, one separator and a time of 8: "2024/02/29 08:30:00" becomes
    // "2024-02-29T08:30:00".
    if (text.size() == 19 && (text[10] == ' ' || text[10] == 'T')) {
        const auto date = DatePart(text.substr(0, 10));
        const auto time = TimePart(text.substr(11));
        if (date && time)
            return *date + "T" + *time;
    }
    return std::nullopt;
}

std::optional<int64_t> YesNoValue(std::string_view text)
{
    for (const std::string_view yes : {"True", "Yes", "On"})
        if (SameName(text, yes))
            return 1;
    for (const std::string_view no : {"False", "No", "Off"})
        if (SameName(text, no))
            return 0;
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "-1" gives 1, while "12a" and "1.5" stop early and give
    // nothing, as does a number too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number != 0 ? 1 : 0;
}

} // namespace platform::dao
