/*
 * Converts between 100 ns ticks since 1601, calendar fields and Unix seconds. Calendar conversions
 * go through the civil day count, shifted by the day number of 1 January 1601, while the Unix ones
 * only move the epoch by whole seconds. Input out of range gives nothing instead of a wrapped
 * number.
 */
#include "platform/time/FileTime.h"

#include "platform/time/CivilDays.h"

namespace platform::time {

namespace {

// Day number of 1 January 1601 in the civil day count.
constexpr std::int64_t Epoch1601Days = DaysFromCivil(1601, 1, 1);

} // namespace

bool IsValidSystemTime(const SystemTime& f)
{
    // The month must be checked before the day, because DaysInMonth uses it as a table index.
    return f.year >= MinYear && f.year <= MaxYear && f.month >= 1 && f.month <= 12 && f.day >= 1
        && f.day <= DaysInMonth(f.year, f.month) && f.hour < 24 && f.minute < 60 && f.second < 60
        && f.milliseconds < 1000;
}

std::optional<FileTime> SystemTimeToFileTime(const SystemTime& f)
{
    if (!IsValidSystemTime(f))
        return std::nullopt;
    // The check above guarantees a year from 1601 on, so the difference is not negative and the
    // cast keeps its value.
    const auto days = static_cast<std::uint64_t>(DaysFromCivil(f.year, f.month, f.day) - Epoch1601Days);
    const std::uint64_t seconds = days * 86'400 + f.hour * 3600u + f.minute * 60u + f.second;
    return FileTime{seconds * TicksPerSecond + f.milliseconds * TicksPerMillisecond};
}

std::optional<SystemTime> FileTimeToSystemTime(FileTime time)
{
    // Ticks just below this limit fall in the year 30828, which IsValidSystemTime refuses, so such
    // fields can't be turned back into ticks.
    if (time.ticks >= (std::uint64_t{1} << 63))
        return std::nullopt;
    const std::uint64_t days = time.ticks / TicksPerDay;
    const std::uint64_t inDay = time.ticks % TicksPerDay;
    const CivilDate date = CivilFromDays(static_cast<std::int64_t>(days) + Epoch1601Days);
    const std::uint64_t seconds = inDay / TicksPerSecond;
    SystemTime f;
    f.year = static_cast<std::uint16_t>(date.year);
    f.month = static_cast<std::uint16_t>(date.month);
    f.day = static_cast<std::uint16_t>(date.day);
    f.dayOfWeek = static_cast<std::uint16_t>((days + 1) % 7); // 1 January 1601 was a Monday
    f.hour = static_cast<std::uint16_t>(seconds / 3600);
    f.minute = static_cast<std::uint16_t>(seconds / 60 % 60);
    f.second = static_cast<std::uint16_t>(seconds % 60);
    f.milliseconds = static_cast<std::uint16_t>(inDay % TicksPerSecond / TicksPerMillisecond);
    return f;
}

int CompareFileTime(FileTime a, FileTime b)
{
    return a.ticks < b.ticks ? -1 : (a.ticks > b.ticks ? 1 : 0);
}

std::optional<FileTime> FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds)
{
    constexpr std::int64_t epochSeconds = static_cast<std::int64_t>(UnixEpochTicks / TicksPerSecond);
    constexpr std::int64_t maxSeconds = static_cast<std::int64_t>((~std::uint64_t{0}) / TicksPerSecond);
    // The upper bound leaves out the last, incomplete second of the 64-bit range, so adding the
    // nanoseconds below can't overflow.
    if (seconds < -epochSeconds || seconds > maxSeconds - epochSeconds - 1 || nanoseconds >= 1'000'000'000)
        return std::nullopt;
    const auto since1601 = static_cast<std::uint64_t>(seconds + epochSeconds);
    return FileTime{since1601 * TicksPerSecond + nanoseconds / 100};
}

UnixTime FileTimeToUnix(FileTime time)
{
    // Splitting the unsigned ticks before moving the epoch floors the seconds: one tick before
    // 1970 gives -1 second and 999'999'900 nanoseconds.
    const auto since1601 = static_cast<std::int64_t>(time.ticks / TicksPerSecond);
    const auto rest = time.ticks % TicksPerSecond;
    constexpr std::int64_t epochSeconds = static_cast<std::int64_t>(UnixEpochTicks / TicksPerSecond);
    return {since1601 - epochSeconds, static_cast<std::uint32_t>(rest * 100)};
}

} // namespace platform::time
