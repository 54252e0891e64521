/*
 * Scans the value backwards: trailing blanks, a run of letters, the blanks before it, then the
 * word that should be the time. Only when each piece fits is the letter run replaced, so text
 * before the zone and the line end after it survive unchanged.
 */
#include "platform/mail/message/DateZone.h"

#include <array>
#include <utility>

#include "platform/text/AsciiCase.h"

namespace platform::mail {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> KnownZones{{
    {"ut", "+0000"},
    {"utc", "+0000"},
    {"gmt", "+0000"},
    {"est", "-0500"},
    {"edt", "-0400"},
    {"cst", "-0600"},
    {"cdt", "-0500"},
    {"mst", "-0700"},
    {"mdt", "-0600"},
    {"pst", "-0800"},
    {"pdt", "-0700"},
}};

bool IsLetter(char c)
{
    const char lower = platform::text::ToLowerAscii(c);
    return lower >= 'a' && lower <= 'z';
}

std::string_view OffsetOf(std::string_view zone)
{
    for (const auto& [name, offset] : KnownZones)
        if (platform::text::EqualsIgnoreAsciiCase(zone, name))
            return offset;
    // Reached by single letters and unknown names alike.
    return "-0000";
}

} // namespace

std::string NumericDateZone(std::string_view value)
{
    size_t end = value.size();
    while (end > 0
           && (value[end - 1] == ' ' || value[end - 1] == '\t' || value[end - 1] == '\r' || value[end - 1] == '\n'))
        --end;
    size_t start = end;
    // For "08:00:00 cst" end is 12, start 9, before 8 and timeStart 0; the result is "08:00:00
    // -0600". A value ending in "+0100" has no letter run and is returned as is.
    while (start > 0 && IsLetter(value[start - 1]))
        --start;
    // A zone is the last word of the value and comes right after the time ("08:00:00 cst").
    if (start == end || start == 0 || (value[start - 1] != ' ' && value[start - 1] != '\t'))
        return std::string(value);
    size_t before = start;
    while (before > 0 && (value[before - 1] == ' ' || value[before - 1] == '\t'))
        --before;
    size_t timeStart = before;
    while (timeStart > 0 && value[timeStart - 1] != ' ' && value[timeStart - 1] != '\t')
        --timeStart;
    const std::string_view time = value.substr(timeStart, before - timeStart);
    // Requiring digits and a colon keeps a last word that doesn't follow a time, such as a month
    // name, from being taken for a zone.
    if (time.find(':') == std::string_view::npos || time.find_first_not_of("0123456789:") != std::string_view::npos)
        return std::string(value);
    return std::string(value.substr(0, start)) + std::string(OffsetOf(value.substr(start, end - start)))
        + std::string(value.substr(end));
}

} // namespace platform::mail
