#include "platform/time/FileTime.h"

namespace platform::time {

namespace {

constexpr bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date (the civil-days algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr CivilDate CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Day number of 1 January 1601 in the count above.
constexpr std::int64_t Epoch1601Days = DaysFromCivil(1601, 1, 1);

} // namespace

bool IsValidSystemTime(const SystemTime& f)
{
    return f.year >= MinYear && f.year <= MaxYear && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= DaysInMonth(f.year, f.month) && f.hour < 24 && f.minute < 60 && f.second < 60 &&
           f.milliseconds < 1000;
}

std::optional<FileTime> SystemTimeToFileTime(const SystemTime& f)
{
    if (!IsValidSystemTime(f))
        return std::nullopt;
    const auto days = static_cast<std::uint64_t>(DaysFromCivil(f.year, f.month, f.day) - Epoch1601Days);
    const std::uint64_t seconds = days * 86'400 + f.hour * 3600u + f.minute * 60u + f.second;
    return FileTime{seconds * TicksPerSecond + f.milliseconds * TicksPerMillisecond};
}

std::optional<SystemTime> FileTimeToSystemTime(FileTime time)
{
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
    if (seconds < -epochSeconds || seconds > maxSeconds - epochSeconds - 1 || nanoseconds >= 1'000'000'000)
        return std::nullopt;
    const auto since1601 = static_cast<std::uint64_t>(seconds + epochSeconds);
    return FileTime{since1601 * TicksPerSecond + nanoseconds / 100};
}

UnixTime FileTimeToUnix(FileTime time)
{
    const auto since1601 = static_cast<std::int64_t>(time.ticks / TicksPerSecond);
    const auto rest = time.ticks % TicksPerSecond;
    constexpr std::int64_t epochSeconds = static_cast<std::int64_t>(UnixEpochTicks / TicksPerSecond);
    return {since1601 - epochSeconds, static_cast<std::uint32_t>(rest * 100)};
}

} // namespace platform::time
