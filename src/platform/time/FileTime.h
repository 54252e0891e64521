// Points in time as the system keeps them: 64-bit counts of 100 ns since 1 January 1601 UTC, and
// calendar fields (year .. milliseconds) that are checked the way the calendar demands.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace platform::time {

struct FileTime {
    std::uint64_t ticks = 0;
    friend constexpr auto operator<=>(FileTime, FileTime) = default;
};

struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;     // 1..12
    std::uint16_t dayOfWeek = 0; // 0 Sunday .. 6 Saturday; ignored on input
    std::uint16_t day = 0;       // 1..31, a day the month has
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

inline constexpr std::uint64_t TicksPerMillisecond = 10'000;
inline constexpr std::uint64_t TicksPerSecond = 10'000'000;
inline constexpr std::uint64_t TicksPerDay = TicksPerSecond * 86'400;
// 1 January 1970 00:00 UTC.
inline constexpr std::uint64_t UnixEpochTicks = 116'444'736'000'000'000;

inline constexpr int MinYear = 1601;
inline constexpr int MaxYear = 30827;

// Year 1601..30827, month 1..12, a day the month has, hour < 24, minute < 60, second < 60, ms < 1000.
bool IsValidSystemTime(const SystemTime& fields);

// Fields to ticks without any zone; nothing for fields that fail the check above.
std::optional<FileTime> SystemTimeToFileTime(const SystemTime& fields);

// Ticks to fields without any zone (sub-millisecond ticks are dropped); nothing from 2^63 ticks on.
std::optional<SystemTime> FileTimeToSystemTime(FileTime time);

// -1, 0 or 1.
int CompareFileTime(FileTime a, FileTime b);

// Seconds and nanoseconds since 1970 (as the file system gives them) to ticks; nothing before 1601.
std::optional<FileTime> FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds = 0);

// Ticks to seconds since 1970 (floored) and the rest in nanoseconds.
struct UnixTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};
UnixTime FileTimeToUnix(FileTime time);

} // namespace platform::time
