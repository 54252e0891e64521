/*
 * Labels and orders instants by parts of their local date or time. Instant extracts the time from
 * the value, LocalFields splits it into calendar fields, and MakeLabel formats the part that the
 * level asks for. Labels start with padded numbers or fixed digits so that comparing them as text
 * gives calendar order. Date labels below the year carry no year, so March of two different years
 * shares a label.
 */
#include "operations/grouping/BucketClasses.h"

#include "model/values/FileTimePropertyValues.h"
#include "model/values/NameCompare.h"
#include "platform/time/LocalTime.h"

#include <cstdio>

using platform::time::FileTime;
using platform::time::SystemTime;

namespace {

constexpr const char* MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::optional<FileTime> Instant(const PropertyValue& value)
{
    // Values of another class give no instant, and the labels then fall back to the value's own
    // text.
    const auto* time = dynamic_cast<const FileTimePropertyValue*>(&value);
    if (time == nullptr)
        return std::nullopt;
    return time->Value();
}

// The local fields of the instant; the UTC fields where the zone gives none.
SystemTime LocalFields(FileTime utc)
{
    if (std::optional<SystemTime> local = platform::time::UtcToLocal(utc))
        return *local;
    // If this conversion fails too, the fields are all zero, which MakeLabel has to cope with.
    return platform::time::FileTimeToSystemTime(utc).value_or(SystemTime{});
}

int DayOfWeek(int year, int month, int day)
{
    // The trip to a FileTime and back is what computes the weekday, with 0 for Sunday as in
    // DayNames. No time zone is involved, so the date cannot shift. A failed conversion also gives
    // 0.
    SystemTime fields{};
    fields.year = static_cast<std::uint16_t>(year);
    fields.month = static_cast<std::uint16_t>(month);
    fields.day = static_cast<std::uint16_t>(day);
    const std::optional<FileTime> ticks = platform::time::SystemTimeToFileTime(fields);
    const std::optional<SystemTime> back = ticks ? platform::time::FileTimeToSystemTime(*ticks) : std::nullopt;
    return back ? back->dayOfWeek : 0;
}

// How many characters of a level's label decide its bucket; 0 for the whole label.
std::size_t ComparedLength(int level)
{
    // "03::Mar" is decided by its two digits and "1::Monday" by its first, so the names after them
    // play no part in matching.
    return level == 3 ? 2 : (level == 6 ? 1 : 0);
}

std::string_view Prefix(std::string_view text, std::size_t length)
{
    return length == 0 ? text : text.substr(0, std::min(length, text.size()));
}

} // namespace

int WeekNumber(FileTime utc)
{
    const SystemTime local = LocalFields(utc);
    const int weekday = DayOfWeek(local.year, 1, 1);
    SystemTime start{};
    start.year = local.year;
    start.month = 1;
    start.day = 1;
    // Steps back to the Sunday before 1 January. In 2025 that day is a Wednesday, weekday 3, so
    // the count starts on 32 - 3 = 29 December 2024. Weekdays 1 to 6 give 31 down to 26.
    if (weekday != 0) {
        start.year = static_cast<std::uint16_t>(local.year - 1);
        start.month = 12;
        start.day = static_cast<std::uint16_t>(32 - weekday);
    }
    const std::optional<FileTime> startUtc = platform::time::LocalToUtc(start);
    if (!startUtc)
        return 1;
    // Division drops the part day. From 29 December 2024, 4 January 2025 is 6 days on and in week
    // 1; 5 January is 7 days on and in week 2.
    const int64_t days = (static_cast<int64_t>(utc.ticks) - static_cast<int64_t>(startUtc->ticks))
        / static_cast<int64_t>(platform::time::TicksPerDay);
    const int64_t week = days / 7 + 1;
    // 28 December 2025 lies 364 days after its start, which gives 53 and so shows as 1.
    return week == 53 ? 1 : static_cast<int>(week);
}

DateBucket::DateBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending, int level)
    : ValueBucket(catalogue, propertyId, descending), level_(level)
{}

std::string DateBucket::GetTag() const
{
    static constexpr const char* Tags[] = {"[Y]", "[H]", "[Q]", "[M]", "[W]", "[D]", "[Day]"};
    // level_ must be 0 to 6; DateLevel keeps it there for levels made by CreateBucket.
    return Tags[level_];
}

std::string DateBucket::MakeLabel(const PropertyValue& value)
{
    const std::optional<FileTime> instant = Instant(value);
    if (!instant)
        return value.GetText(true);
    const SystemTime local = LocalFields(*instant);
    // Month 0 from a failed conversion would index before MonthNames, so it is taken as January.
    const int month = local.month >= 1 && local.month <= 12 ? local.month : 1;
    char text[64];
    // Saturday 9 March 2024 gives, from level 0 to 6: "2024", "H1", "Q1", "03::Mar", "W10", "09"
    // and "6::Saturday".
    switch (level_) {
    case 0: std::snprintf(text, sizeof text, "%4d", local.year); break;
    case 1: std::snprintf(text, sizeof text, "%s", month <= 6 ? "H1" : "H2"); break;
    case 2: std::snprintf(text, sizeof text, "Q%d", (month - 1) / 3 + 1); break;
    case 3: std::snprintf(text, sizeof text, "%02d::%3s", month, MonthNames[month - 1]); break;
    case 4: std::snprintf(text, sizeof text, "W%02d", WeekNumber(*instant)); break;
    case 5: std::snprintf(text, sizeof text, "%02d", local.day); break;
    default: std::snprintf(text, sizeof text, "%1d::%s", local.dayOfWeek % 7, DayNames[local.dayOfWeek % 7]); break;
    }
    return text;
}

int DateBucket::CompareValue(const FolderKey& folder, const BucketKey& key)
{
    const std::size_t length = ComparedLength(level_);
    std::string made;
    return CompareIgnoringCase(Prefix(LabelOf(key, made), length), Prefix(folder.Name, length));
}

TimeBucket::TimeBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending, int level)
    : ValueBucket(catalogue, propertyId, descending), level_(level)
{}

// Both levels label by the local hour: nothing offers a second kind of time level.
std::string TimeBucket::MakeLabel(const PropertyValue& value)
{
    const std::optional<FileTime> instant = Instant(value);
    if (!instant)
        return value.GetText(true);
    char text[16];
    // Minutes are dropped, so 14:35 goes to "14:00". Two digits keep 09:00 ahead of 10:00 in text
    // order.
    std::snprintf(text, sizeof text, "%02d:00", LocalFields(*instant).hour % 24);
    return text;
}
