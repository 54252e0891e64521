#include "platform/time/LocalTime.h"

#include <ctime>

namespace platform::time {

namespace {

// Offset from UTC, in seconds, of local time at the given instant.
std::optional<std::int64_t> OffsetAt(std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (localtime_r(&t, &fields) == nullptr)
        return std::nullopt;
    return fields.tm_gmtoff;
}

std::int64_t SignedTicks(std::int64_t seconds)
{
    return seconds * static_cast<std::int64_t>(TicksPerSecond);
}

std::optional<FileTime> Shifted(FileTime time, std::int64_t seconds)
{
    const auto ticks = static_cast<std::int64_t>(time.ticks) + SignedTicks(seconds);
    if (ticks < 0)
        return std::nullopt;
    return FileTime{static_cast<std::uint64_t>(ticks)};
}

} // namespace

std::optional<FileTime> FileTimeToLocalFileTime(FileTime utc)
{
    if (utc.ticks >= (std::uint64_t{1} << 63))
        return std::nullopt;
    const auto offset = OffsetAt(FileTimeToUnix(utc).seconds);
    if (!offset)
        return std::nullopt;
    return Shifted(utc, *offset);
}

std::optional<SystemTime> UtcToLocal(FileTime utc)
{
    const auto local = FileTimeToLocalFileTime(utc);
    if (!local)
        return std::nullopt;
    return FileTimeToSystemTime(*local);
}

std::optional<FileTime> LocalToUtc(const SystemTime& local)
{
    if (!IsValidSystemTime(local))
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;
    fields.tm_wday = -1; // mktime sets it on success; -1 is also a valid time_t
    const std::time_t seconds = std::mktime(&fields);
    if (fields.tm_wday < 0)
        return std::nullopt;
    const auto whole = FileTimeFromUnix(seconds);
    if (!whole)
        return std::nullopt;
    return FileTime{whole->ticks + local.milliseconds * TicksPerMillisecond};
}

std::optional<FileTime> LocalFileTimeToFileTime(FileTime local)
{
    const auto fields = FileTimeToSystemTime(local);
    if (!fields)
        return std::nullopt;
    const auto utc = LocalToUtc(*fields);
    if (!utc)
        return std::nullopt;
    return FileTime{utc->ticks + local.ticks % TicksPerMillisecond};
}

void ReloadTimeZone()
{
    tzset();
}

} // namespace platform::time
