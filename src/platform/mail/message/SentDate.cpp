/*
 * Turns a UTC instant into local time, either as an automation date or as text. Both functions go
 * through LocalParts, which gives nothing when the time is missing or does not fit a file time;
 * they then answer NoDate or an empty string.
 */
#include "platform/mail/message/SentDate.h"

#include <cstdio>

#include "platform/com/VariantDate.h"
#include "platform/time/LocalTime.h"

namespace platform::mail {

namespace {

std::optional<platform::time::SystemTime> LocalParts(std::optional<int64_t> sentUtc)
{
    if (!sentUtc)
        return std::nullopt;
    const auto ticks = platform::time::FileTimeFromUnix(*sentUtc);
    if (!ticks)
        return std::nullopt;
    return platform::time::UtcToLocal(*ticks);
}

} // namespace

platform::com::DATE SentOnDate(std::optional<int64_t> sentUtc)
{
    const auto local = LocalParts(sentUtc);
    if (!local)
        return NoDate;
    const platform::com::DateParts parts{local->year,   local->month,  local->day, local->hour,
                                         local->minute, local->second, 0};
    platform::com::DATE date = NoDate;
    // The conversion can still refuse parts that LocalParts accepted, and that also ends in
    // NoDate, so callers have one value to test.
    return platform::com::DatePartsToVariantTime(parts, date) ? date : NoDate;
}

std::string LocalTimeText(std::optional<int64_t> sentUtc)
{
    const auto local = LocalParts(sentUtc);
    if (!local)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local->year, local->month, local->day,
                  local->hour, local->minute, local->second);
    return text;
}

} // namespace platform::mail
