#include "platform/time/LocalTime.h"

#include <array>
#include <atomic>
#include <ctime>
#include <initializer_list>
#include <limits>

namespace platform::time {

namespace {

// Counts the reloads of the zone: offsets kept from before one are not used after it.
std::atomic<unsigned> zoneGeneration{0};

std::optional<std::int64_t> LookUpOffset(std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (localtime_r(&t, &fields) == nullptr)
        return std::nullopt;
    return fields.tm_gmtoff;
}

// The offset of one hour of UTC, kept when the hour begins and ends with it (no zone changes its
// offset twice within an hour, so then the whole hour has it).
struct HourOffset {
    std::int64_t hour = std::numeric_limits<std::int64_t>::min();
    unsigned generation = 0;
    std::int64_t offset = 0;
};

// Offset from UTC, in seconds, of local time at the given instant. A walk converts the times of
// every file, nearly all within a few hours, and each look-up walks the zone's rules.
std::optional<std::int64_t> OffsetAt(std::int64_t unixSeconds)
{
    constexpr std::int64_t Hour = 3'600;
    const std::int64_t hour = unixSeconds / Hour - (unixSeconds % Hour < 0 ? 1 : 0);
    thread_local std::array<HourOffset, 256> kept{};
    HourOffset& slot = kept[static_cast<std::uint64_t>(hour) % kept.size()];
    const unsigned generation = zoneGeneration.load(std::memory_order_relaxed);
    if (slot.hour == hour && slot.generation == generation)
        return slot.offset;
    const auto first = LookUpOffset(hour * Hour);
    const auto last = LookUpOffset(hour * Hour + Hour - 1);
    if (!first || !last || *first != *last)
        return LookUpOffset(unixSeconds);
    slot = HourOffset{hour, generation, *first};
    return *first;
}

std::int64_t SignedTicks(std::int64_t seconds)
{
    return seconds * static_cast<std::int64_t>(TicksPerSecond);
}

std::optional<FileTime> Shifted(FileTime time, std::int64_t seconds)
{
    // Ticks just below 2^63 (a file dated in the year 30828) must not overflow.
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(static_cast<std::int64_t>(time.ticks), SignedTicks(seconds), &ticks) || ticks < 0)
        return std::nullopt;
    return FileTime{static_cast<std::uint64_t>(ticks)};
}

// The instant whose local wall clock reads `wall` (seconds counted as if the wall clock were UTC).
// mktime would do, but it reads the zone file's status again on every call, which costs a walk of
// a large tree a fifth of its time; localtime_r keeps the zone it has loaded. The offsets a day
// either side cover any change of offset near the instant. A wall time that a change repeats gives
// its first instant; one that a change skips is read with the offset in force before it, as the
// C library's mktime reads it.
std::optional<std::int64_t> WallToUnix(std::int64_t wall)
{
    constexpr std::int64_t Day = 86'400;
    const auto before = OffsetAt(wall - Day);
    const auto after = OffsetAt(wall + Day);
    if (!before || !after)
        return std::nullopt;
    for (const std::int64_t offset : {*before, *after}) {
        if (OffsetAt(wall - offset) == offset)
            return wall - offset;
    }
    return wall - *before;
}

// One kept answer of LocalToUtc: the key names the local fields it was asked for.
struct KeptInstant {
    std::uint64_t key = ~std::uint64_t{0};
    unsigned generation = 0;
    std::optional<FileTime> instant;
};

// The answer for `key` from a thread's small table, asked of `convert` when not kept.
template <std::size_t Size, typename Convert>
std::optional<FileTime> Kept(std::array<KeptInstant, Size>& kept, std::uint64_t key, Convert convert)
{
    const unsigned generation = zoneGeneration.load(std::memory_order_relaxed);
    KeptInstant& slot = kept[key % Size];
    if (slot.key != key || slot.generation != generation)
        slot = KeptInstant{key, generation, convert()};
    return slot.instant;
}

// Local ticks below 2^63, as FileTimeToSystemTime takes them.
std::optional<std::uint64_t> LocalTicks(FileTime utc)
{
    const auto local = FileTimeToLocalFileTime(utc);
    if (!local || local->ticks >= (std::uint64_t{1} << 63))
        return std::nullopt;
    return local->ticks;
}

} // namespace

std::optional<FileTime> LocalDayStart(FileTime utc)
{
    const auto local = LocalTicks(utc);
    if (!local)
        return std::nullopt;
    const std::uint64_t day = *local / TicksPerDay;
    thread_local std::array<KeptInstant, 64> kept{};
    return Kept(kept, day, [day]() -> std::optional<FileTime> {
        const auto fields = FileTimeToSystemTime(FileTime{day * TicksPerDay});
        return fields ? LocalToUtc(*fields) : std::nullopt;
    });
}

std::optional<FileTime> LocalTimeOfDayOn(FileTime utc, std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    const auto local = LocalTicks(utc);
    if (!local)
        return std::nullopt;
    // The milliseconds only add to the answer for the whole second.
    const std::uint64_t inDay = *local % TicksPerDay;
    const std::uint64_t second = inDay / TicksPerSecond;
    const auto milliseconds = static_cast<std::uint16_t>(inDay % TicksPerSecond / TicksPerMillisecond);
    const std::uint64_t key = (((std::uint64_t{year} << 4 | month) << 5 | day) << 17) | second;
    thread_local std::array<KeptInstant, 256> kept{};
    const auto whole = Kept(kept, key, [&]() -> std::optional<FileTime> {
        SystemTime fields;
        fields.year = year;
        fields.month = month;
        fields.day = day;
        fields.hour = static_cast<std::uint16_t>(second / 3600);
        fields.minute = static_cast<std::uint16_t>(second / 60 % 60);
        fields.second = static_cast<std::uint16_t>(second % 60);
        return LocalToUtc(fields);
    });
    if (!whole)
        return std::nullopt;
    return FileTime{whole->ticks + milliseconds * TicksPerMillisecond};
}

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
    SystemTime whole = local;
    whole.milliseconds = 0;
    const auto wall = SystemTimeToFileTime(whole);
    if (!wall)
        return std::nullopt;
    const auto utc = WallToUnix(FileTimeToUnix(*wall).seconds);
    if (!utc)
        return std::nullopt;
    const auto seconds = FileTimeFromUnix(*utc);
    if (!seconds)
        return std::nullopt;
    return FileTime{seconds->ticks + local.milliseconds * TicksPerMillisecond};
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
    zoneGeneration.fetch_add(1, std::memory_order_relaxed);
}

} // namespace platform::time
