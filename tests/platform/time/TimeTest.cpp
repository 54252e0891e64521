/*
 * Checks the conversions between calendar fields, ticks, Unix time and local wall time, and the
 * replaceable clock. Fields and Ticks build the inputs and expected values, so the first tests,
 * which pin known instants and the valid range, support the later ones. Each local-time test sets
 * its zone first, since the results depend on it. The two long tests compare a whole year with
 * mktime and with the plain field conversions.
 */
#include "platform/time/Clock.h"
#include "platform/time/FileTime.h"
#include "platform/time/LocalTime.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <utility>

using namespace platform::time;
using testsupport::ScopedTimeZone;

namespace {

// The day of the week keeps its default; the conversions to ticks here succeed without it.
SystemTime Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SystemTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint16_t>(mo);
    t.day = static_cast<std::uint16_t>(d);
    t.hour = static_cast<std::uint16_t>(h);
    t.minute = static_cast<std::uint16_t>(mi);
    t.second = static_cast<std::uint16_t>(s);
    t.milliseconds = static_cast<std::uint16_t>(ms);
    return t;
}

std::uint64_t Ticks(const SystemTime& t)
{
    // Throws when the fields are no valid date, so this is for valid fields only; tests of refusal
    // call the conversion directly.
    return SystemTimeToFileTime(t).value().ticks;
}

} // namespace

TEST(FileTime, KnownInstants)
{
    EXPECT_EQ(Ticks(Fields(1601, 1, 1)), 0u);
    EXPECT_EQ(Ticks(Fields(1970, 1, 1)), UnixEpochTicks);
    // One and a half seconds are 15,000,000 ticks, so a tick is 100 ns.
    EXPECT_EQ(Ticks(Fields(2000, 1, 1, 0, 0, 1, 500)) - Ticks(Fields(2000, 1, 1)), 15'000'000u);
    // 9999 ticks are one short of a millisecond and must be cut off; rounding up would give
    // 23:59:59.
    const auto back = FileTimeToSystemTime(FileTime{Ticks(Fields(2024, 2, 29, 23, 59, 58, 999)) + 9999}).value();
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 58);
    EXPECT_EQ(back.milliseconds, 999);
    // Days count from Sunday as 0.
    EXPECT_EQ(back.dayOfWeek, 4);                                      // a Thursday
    EXPECT_EQ(FileTimeToSystemTime(FileTime{0}).value().dayOfWeek, 1); // a Monday
}

TEST(FileTime, ValidationLikeTheCalendar)
{
    // The years run from 1601 to 30827, and each entry breaks one limit. 1900 is no leap year,
    // being divisible by 100 but not by 400, while 2000 below is one.
    const SystemTime invalid[] = {
        Fields(1600, 12, 31),      Fields(30828, 1, 1),          Fields(2005, 13, 1),
        Fields(2005, 0, 1),        Fields(2005, 1, 0),           Fields(2005, 2, 29),
        Fields(1900, 2, 29),       Fields(2005, 4, 31),          Fields(2005, 1, 1, 24),
        Fields(2005, 1, 1, 0, 60), Fields(2005, 1, 1, 0, 0, 60), Fields(2005, 1, 1, 0, 0, 0, 1000),
    };
    for (const SystemTime& t : invalid)
        EXPECT_FALSE(SystemTimeToFileTime(t)) << t.year << "-" << t.month << "-" << t.day;
    EXPECT_TRUE(SystemTimeToFileTime(Fields(2000, 2, 29)));
    EXPECT_TRUE(SystemTimeToFileTime(Fields(30827, 12, 31, 23, 59, 59, 999)));
    // A tick count with the top bit set is refused.
    EXPECT_FALSE(FileTimeToSystemTime(FileTime{std::uint64_t{1} << 63}));
}

TEST(FileTime, UnixConversionBothWays)
{
    EXPECT_EQ(FileTimeFromUnix(0)->ticks, UnixEpochTicks);
    // The second argument is in nanoseconds: 500 of them make 5 ticks.
    EXPECT_EQ(FileTimeFromUnix(1, 500)->ticks, UnixEpochTicks + TicksPerSecond + 5);
    // 1601 lies 11,644,473,600 seconds before 1970; one second more would fall below tick zero.
    EXPECT_FALSE(FileTimeFromUnix(-11'644'473'601));
    // Seconds round down, so the nanoseconds never go negative here: 500 ns before the epoch is
    // second -1 plus 999,999,500 ns.
    const UnixTime before = FileTimeToUnix(FileTime{UnixEpochTicks - 5});
    EXPECT_EQ(before.seconds, -1);
    EXPECT_EQ(before.nanoseconds, 999'999'500u);
}

TEST(LocalTime, FollowsTheZoneAndItsSummerTime)
{
    ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        SystemTime utc;
        int localHour;
        int localDay;
    };
    // The spring change comes at 01:00 UTC, so 01:59 local is followed by 03:00. The last case
    // crosses midnight into the next day, month and year.
    const Case cases[] = {
        {Fields(2024, 1, 15, 12), 13, 15},   // winter: +1
        {Fields(2024, 7, 15, 12), 14, 15},   // summer: +2
        {Fields(2024, 3, 31, 0, 59), 1, 31}, // just before the change to summer time
        {Fields(2024, 3, 31, 1, 0), 3, 31},  // just after it
        {Fields(2024, 12, 31, 23, 30), 0, 1},
    };
    for (const Case& c : cases) {
        const SystemTime local = UtcToLocal(*SystemTimeToFileTime(c.utc)).value();
        EXPECT_EQ(local.hour, c.localHour) << c.utc.month << "/" << c.utc.day << " " << c.utc.hour;
        EXPECT_EQ(local.day, c.localDay);
    }
    // Summer time is two hours ahead, so 14:00 goes back to 12:00 UTC.
    EXPECT_EQ(LocalToUtc(Fields(2024, 7, 15, 14))->ticks, Ticks(Fields(2024, 7, 15, 12)));
    EXPECT_EQ(LocalToUtc(Fields(2024, 1, 15, 13, 0, 0, 250))->ticks, Ticks(Fields(2024, 1, 15, 12, 0, 0, 250)));
    // Midnight on the day of the change still has the winter offset, which puts it at 23:00 UTC
    // the day before.
    EXPECT_EQ(LocalToUtc(Fields(2024, 3, 31))->ticks, Ticks(Fields(2024, 3, 30, 23)));
    EXPECT_FALSE(LocalToUtc(Fields(2024, 2, 30)));
    // Local ticks round trip.
    const FileTime utc{Ticks(Fields(2024, 10, 27, 3, 15)) + 1234};
    // This instant is 04:15 local, after the repeated hour, so the way back is unambiguous. The
    // 1234 ticks below a millisecond must survive it.
    EXPECT_EQ(LocalFileTimeToFileTime(*FileTimeToLocalFileTime(utc))->ticks, utc.ticks);
}

TEST(LocalTime, UtcZoneIsTheIdentity)
{
    ScopedTimeZone zone("UTC");
    const FileTime t{Ticks(Fields(1999, 12, 31, 23, 59, 59))};
    EXPECT_EQ(FileTimeToLocalFileTime(t)->ticks, t.ticks);
    EXPECT_EQ(LocalToUtc(Fields(1999, 12, 31, 23, 59, 59))->ticks, t.ticks);
    // With no offset, the very first tick is still a valid result.
    EXPECT_EQ(LocalToUtc(Fields(1601, 1, 1))->ticks, 0u);
}

TEST(LocalTime, EarliestLocalDateBeforeTheEpochOfTicksIsRefused)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Midnight of 1 January 1601 in Berlin lies before 1601 in UTC.
    EXPECT_FALSE(LocalToUtc(Fields(1601, 1, 1)));
    // A day later the offset no longer reaches back past tick zero.
    EXPECT_TRUE(LocalToUtc(Fields(1601, 1, 2)));
}

TEST(Clock, CanBeReplacedAndRestored)
{
    const FileTime fixed{Ticks(Fields(2005, 10, 21, 14, 5, 9))};
    {
        // The replacement lasts as long as this object; after the block Now must read the real
        // clock again, which the last check tells by a date past 2020.
        ScopedClock clock([fixed] { return fixed; });
        EXPECT_EQ(Now(), fixed);
    }
    EXPECT_GT(Now().ticks, Ticks(Fields(2020, 1, 1)));
}

// Every quarter hour of a year in zones with summer time of an hour, of half an hour and south of
// the equator: the instant found must read back as the same wall clock, agree with mktime wherever
// the wall time is unique or skipped, and be the earlier instant wherever it is repeated.
TEST(LocalTime, AgreesWithTheCLibraryOverAWholeYear)
{
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        ScopedTimeZone zone(name);
        const std::uint64_t start = Ticks(Fields(2024, 1, 1));
        const std::uint64_t step = 15 * 60 * TicksPerSecond;
        // Walks wall-clock values held as ticks, not instants: 2024 has 366 days of 96 quarter
        // hours each.
        for (std::uint64_t wall = start; wall < start + 366 * 96 * step; wall += step) {
            // Used only to split the ticks into fields; no zone is applied.
            const SystemTime local = FileTimeToSystemTime(FileTime{wall}).value();
            const std::int64_t ours = FileTimeToUnix(LocalToUtc(local).value()).seconds;

            std::tm fields{};
            // tm counts years from 1900 and months from 0.
            fields.tm_year = local.year - 1900;
            fields.tm_mon = local.month - 1;
            fields.tm_mday = local.day;
            fields.tm_hour = local.hour;
            fields.tm_min = local.minute;
            // Leaves it to mktime to decide whether summer time applies.
            fields.tm_isdst = -1;
            const std::int64_t theirs = std::mktime(&fields);

            // The clock goes back by an hour, or by half an hour on Lord Howe, so a second instant
            // with the same wall time can only lie this much later.
            const std::int64_t hourLater = ours + 3600, halfHourLater = ours + 1800;
            const FileTime back = FileTimeToLocalFileTime(LocalToUtc(local).value()).value();
            // False for a skipped time: 02:30 on 31 March does not exist in Berlin, so its instant
            // reads back as another time.
            const bool readsBack = back.ticks == wall;
            // 02:30 on 27 October comes twice in Berlin, at 00:30 and 01:30 UTC.
            const bool repeated = readsBack
                && (FileTimeToLocalFileTime(*FileTimeFromUnix(hourLater))->ticks == wall
                    || FileTimeToLocalFileTime(*FileTimeFromUnix(halfHourLater))->ticks == wall);
            // mktime may pick either instant of a repeated time, so both are accepted from it;
            // elsewhere the two must be equal.
            if (repeated)
                EXPECT_TRUE(theirs == ours || theirs == hourLater || theirs == halfHourLater) << name << " " << wall;
            else
                EXPECT_EQ(ours, theirs) << name << " " << local.month << "/" << local.day << " " << local.hour << ":"
                                        << local.minute;
        }
    }
}

// The kept answers of the day-start and time-of-day conversions are those of UtcToLocal and
// LocalToUtc themselves: over a year in steps that cross every change of offset, asked twice (the
// second time from what was kept), in zones one after the other over the same instants (nothing
// kept under one zone answers under the next), and at the ends of the range of ticks.
TEST(LocalTime, DayStartAndTimeOfDayAnswerAsTheFieldConversions)
{
    // The reference answer: clear the local time of day and convert back, with no result if either
    // step has none.
    const auto dayStart = [](FileTime utc) -> std::optional<FileTime> {
        auto local = UtcToLocal(utc);
        if (!local)
            return std::nullopt;
        local->hour = local->minute = local->second = local->milliseconds = 0;
        return LocalToUtc(*local);
    };
    // Keeps the local time of day but moves it to 1 January 2000, so that day's offset applies on
    // the way back. In Berlin 12:00 UTC on 1 July 2024 is 14:00 local and becomes 13:00 UTC.
    const auto timeOfDay = [](FileTime utc) -> std::optional<FileTime> {
        auto local = UtcToLocal(utc);
        if (!local)
            return std::nullopt;
        local->year = 2000, local->month = 1, local->day = 1;
        return LocalToUtc(*local);
    };
    // The odd ticks below a millisecond do not fit the fields, so both ways must drop them alike.
    const std::uint64_t start = Ticks(Fields(2024, 1, 1, 0, 0, 0, 250)) + 1234;
    // Seven minutes do not divide an hour or a day, so the steps keep landing on different times
    // of day; the 3 ms shift the fraction too.
    const std::uint64_t step = 7 * 60 * TicksPerSecond + 3 * TicksPerMillisecond;
    for (const char* name : {"Europe/Berlin", "Australia/Lord_Howe", "UTC", "America/New_York"}) {
        ScopedTimeZone zone(name);
        for (int round = 0; round < 2; ++round)
            for (std::uint64_t ticks = start; ticks < start + 366 * TicksPerDay; ticks += step) {
                const FileTime utc{ticks};
                // ASSERT ends the test at the first mismatch, as a round has some 75,000 steps.
                ASSERT_EQ(LocalDayStart(utc), dayStart(utc)) << name << " " << ticks;
                ASSERT_EQ(LocalTimeOfDayOn(utc, 2000, 1, 1), timeOfDay(utc)) << name << " " << ticks;
            }
        for (const std::uint64_t ticks : {std::uint64_t{0}, std::uint64_t{1} << 62, (std::uint64_t{1} << 63) - 1,
                                          std::uint64_t{1} << 63, ~std::uint64_t{0}}) {
            // Near the limits a conversion may have no result; two empty optionals compare equal,
            // so both ways must then be empty.
            EXPECT_EQ(LocalDayStart(FileTime{ticks}), dayStart(FileTime{ticks})) << name << " " << ticks;
            EXPECT_EQ(LocalTimeOfDayOn(FileTime{ticks}, 2000, 1, 1), timeOfDay(FileTime{ticks}))
                << name << " " << ticks;
        }
    }
    // 14:00 on 1 July read in Berlin, then in New York: the same local day and second.
    for (const auto& [name, hour] : {std::pair{"Europe/Berlin", 12}, std::pair{"America/New_York", 18}}) {
        ScopedTimeZone zone(name);
        // 12:00 UTC plus two hours and 18:00 UTC minus four are both 14:00. The day starts still
        // differ: 22:00 UTC on 30 June for Berlin, 04:00 UTC on 1 July for New York.
        const FileTime utc{Ticks(Fields(2024, 7, 1, hour))};
        EXPECT_EQ(LocalDayStart(utc), dayStart(utc)) << name;
        EXPECT_EQ(LocalTimeOfDayOn(utc, 2000, 1, 1), timeOfDay(utc)) << name;
    }
}
