/*
 * Converts between Unix times and the program's instants, and joins the local day of one instant
 * to the local time of day of another.
 */
#include "model/values/FileTimeConversions.h"

#include <cstdint>

#include "platform/time/LocalTime.h"

namespace ptime = platform::time;

std::optional<ptime::FileTime> TicksOf(const std::timespec& time)
{
    return ptime::FileTimeFromUnix(time.tv_sec, static_cast<std::uint32_t>(time.tv_nsec));
}

std::timespec TimespecOf(ptime::FileTime time)
{
    const ptime::UnixTime unix = ptime::FileTimeToUnix(time);
    return {static_cast<std::time_t>(unix.seconds), static_cast<long>(unix.nanoseconds)};
}

std::optional<ptime::FileTime> CombineLocal(ptime::FileTime dayOf, ptime::FileTime timeOf)
{
    const std::optional<ptime::SystemTime> day = ptime::UtcToLocal(dayOf);
    std::optional<ptime::SystemTime> combined = ptime::UtcToLocal(timeOf);
    if (!day || !combined)
        return std::nullopt;
    // Only year, month and day are replaced, so the clock stays that of timeOf: 2024/03/05 09:00
    // with 2020/01/01 17:30 gives 2024/03/05 17:30, local time.
    combined->year = day->year;
    combined->month = day->month;
    combined->day = day->day;
    return ptime::LocalToUtc(*combined);
}
