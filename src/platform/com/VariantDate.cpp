/*
 * Converts between automation dates, calendar fields and text. Both text directions pass through
 * DateParts: FormatVariantDate splits the date with VariantTimeToDateParts and prints the fields,
 * while ParseVariantDate fills them with the small readers and leaves the range checks to
 * DatePartsToVariantTime. The readers consume a string_view from the front and fail at the first
 * mismatch, so the order of their calls is the accepted grammar.
 */
#include "platform/com/VariantDate.h"

#include "platform/time/CivilDays.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform::com {

namespace {

constexpr int64_t DaysFrom1970To1899 = -25569; // 1899-12-30 counted from 1970-01-01

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Reads an unsigned number of 1 to `maxDigits` digits and the separator after it (if any).
bool ReadField(std::string_view& text, int maxDigits, int& value)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // A longer run of digits fails as a whole instead of being split, so "123" is no month. With
    // at most four digits allowed by the callers, the number fits an int.
    if (digits == 0 || digits > static_cast<size_t>(maxDigits))
        return false;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return true;
}

bool ReadSeparated(std::string_view& text, char separator, int maxDigits, int& value)
{
    if (text.empty() || text.front() != separator)
        return false;
    text.remove_prefix(1);
    return ReadField(text, maxDigits, value);
}

bool ReadTime(std::string_view text, DateParts& parts)
{
    if (!ReadField(text, 2, parts.hour) || !ReadSeparated(text, ':', 2, parts.minute))
        return false;
    if (!text.empty() && !ReadSeparated(text, ':', 2, parts.second))
        return false;
    return text.empty();
}

bool ReadDate(std::string_view& text, DateParts& parts)
{
    if (!ReadField(text, 4, parts.year) || text.empty())
        return false;
    // The first separator fixes the second, so "2024-01/02" is refused.
    const char separator = text.front();
    if (separator != '/' && separator != '-')
        return false;
    return ReadSeparated(text, separator, 2, parts.month) && ReadSeparated(text, separator, 2, parts.day);
}

} // namespace

bool VariantTimeToDateParts(DATE date, DateParts& parts)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(date >= MinDate && date <= MaxDate))
        return false;
    // trunc goes toward zero, so -1.25 gives day -1 and the fraction 0.25, which is 21600 seconds:
    // 06:00 on 1899-12-29.
    int64_t wholeDays = static_cast<int64_t>(std::trunc(date));
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(date - static_cast<double>(wholeDays)) * 86400.0));
    if (seconds >= 86400 && wholeDays + 1 > static_cast<int64_t>(MaxDate)) {
        seconds = 86399; // the last second of 9999 does not round into year 10000
    } else if (seconds >= 86400) {
        // Rounding can fill the day: 1.999999 gives 86400 seconds, which becomes day 2 at
        // 00:00:00.
        seconds -= 86400;
        ++wholeDays;
    }
    const int64_t unixDays = wholeDays + DaysFrom1970To1899;
    const time::CivilDate civil = time::CivilFromDays(unixDays);
    parts.year = static_cast<int>(civil.year);
    parts.month = static_cast<int>(civil.month);
    parts.day = static_cast<int>(civil.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    // The remainder of a negative day is negative, down to -6; adding 11 (4 for Thursday plus 7)
    // keeps the sum positive. Day -25569 gives -5 + 11 = 6, a Saturday.
    parts.dayOfWeek = static_cast<int>(((unixDays % 7) + 11) % 7); // 1970-01-01 was a Thursday
    return parts.year <= 9999;
}

bool DatePartsToVariantTime(const DateParts& p, DATE& date)
{
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1
        || p.day > time::DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59
        || p.second < 0 || p.second > 59)
        return false;
    const auto days = static_cast<double>(
        time::DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) - DaysFrom1970To1899);
    const double time = (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
    // Before day 0 the time is subtracted, so that the fraction still counts forward: 1899-12-29
    // 06:00 is -1 - 0.25 = -1.25.
    date = days >= 0 ? days + time : days - time;
    return true;
}

std::string FormatVariantDate(DATE date)
{
    DateParts p;
    if (!VariantTimeToDateParts(date, p))
        return {};
    char text[32];
    const bool hasTime = p.hour || p.minute || p.second;
    // Day 0 at midnight has neither part and falls to the last branch, which prints 1899/12/30.
    const bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    if (hasDate && hasTime)
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    else if (hasTime)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    else
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", p.year, p.month, p.day);
    return text;
}

std::optional<DATE> ParseVariantDate(std::string_view text)
{
    text = TrimBlanks(text);
    // Starts at day 0, so that a time alone needs no date: "06:00" becomes 0.25.
    DateParts parts{1899, 12, 30, 0, 0, 0, 0};
    const size_t colon = text.find(':');
    // A time alone has its colon after one or two hour digits; in "2024/01/02 06:00" it stands at
    // index 13.
    const bool timeOnly = colon != std::string_view::npos && colon <= 2;
    if (timeOnly) {
        if (!ReadTime(text, parts))
            return std::nullopt;
    } else {
        if (!ReadDate(text, parts))
            return std::nullopt;
        text = TrimBlanks(text);
        if (!text.empty() && !ReadTime(text, parts))
            return std::nullopt;
    }
    DATE date = 0;
    if (!DatePartsToVariantTime(parts, date))
        return std::nullopt;
    return date;
}

} // namespace platform::com
