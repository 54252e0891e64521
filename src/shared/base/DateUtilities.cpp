/*
 * Converts dates and times between separated texts and packed decimal integers, and measures the
 * seconds between two system times. The functions that split text share one tokenizer that drops
 * empty parts. The text-to-integer functions join the parts before parsing, so the parts must be
 * zero-padded for the integer-to-text functions to give the same text back.
 */
#include "shared/base/DateUtilities.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "shared/log/Exception.h"

#include <vector>

namespace {

// The parts between separators, runs of separators counting as one (as strtok splits).
std::vector<std::string_view> Tokens(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == separator)
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != separator)
            ++i;
        // After trailing separators start equals i at the end of the text, and no empty part is
        // stored.
        if (i > start)
            parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

std::int32_t JoinedParts(std::string_view text, char separator)
{
    const auto parts = Tokens(text, separator);
    if (parts.size() < 3)
        return 0;
    const std::string joined = std::string(parts[0]) + std::string(parts[1]) + std::string(parts[2]);
    if (joined.size() > 15) // the joined parts must fit the 16-byte field they are read from
        return 0;
    return platform::text::Atoi32(joined);
}

std::string TwoDigits(std::int64_t value)
{
    return platform::text::FormatZeroPadded(value, 2);
}

} // namespace

int SplitDateText(std::string_view text, std::int32_t& second, std::int32_t& first, std::int32_t& third)
{
    const auto parts = Tokens(text, '/');
    // The signature names the middle part first, so this table restores text order: "10/21/2005"
    // puts 10 in first, 21 in second and 2005 in third.
    std::int32_t* outputs[] = {&first, &second, &third};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= parts.size())
            return 0;
        *outputs[i] = platform::text::Atoi32(parts[i]);
    }
    return 1;
}

std::int32_t DateTextToInt(std::string_view text)
{
    return JoinedParts(text, '/');
}

std::int32_t TimeTextToInt(std::string_view text)
{
    return JoinedParts(text, ':');
}

std::string DateIntToText(std::int32_t date)
{
    // For 20050305 the year is 20050305 / 10000 = 2005, the remainder 305 gives month 305 / 100 =
    // 3, and the last two digits give day 5; padding makes them 03 and 05.
    return platform::text::FormatZeroPadded(date / 10000, 4) + "/" + TwoDigits(date % 10000 / 100) + "/"
        + TwoDigits(date % 100);
}

std::string TimeIntToText(std::int32_t time)
{
    return TwoDigits(time / 10000) + ":" + TwoDigits(time % 10000 / 100) + ":" + TwoDigits(time % 100);
}

std::string& FormatDateWithMonthName(std::string& text)
{
    static constexpr const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The year ends at index 9, so ten characters keep all three substr calls in range; anything
    // behind them is dropped from the result.
    if (text.size() < 10)
        return text;
    const std::string monthDigits = text.substr(0, 2);
    const std::string day = text.substr(3, 2);
    const std::string year = text.substr(6, 4);
    const std::int32_t month = platform::text::Atoi32(monthDigits);
    const std::string monthText = month >= 1 && month <= 12 ? months[month - 1] : monthDigits;
    text = day + "-" + monthText + "-" + year;
    return text;
}

std::uint64_t SecondsBetween(const platform::time::SystemTime& first, const platform::time::SystemTime& second)
{
    const auto from = platform::time::SystemTimeToFileTime(first);
    const auto to = platform::time::SystemTimeToFileTime(second);
    // The Exception is constructed here but not thrown, so control goes on to the return and the
    // caller gets 0.
    if (!from || !to) {
        Exception("Could not change System time to File time", ExceptionSeverity::Fatal, "Utility", __LINE__);
        return 0;
    }
    // A second time before the first is no span at all, not a huge unsigned one.
    if (to->ticks < from->ticks)
        return 0;
    // Integer division drops a started second: 1.9 seconds count as 1.
    return (to->ticks - from->ticks) / platform::time::TicksPerSecond;
}
