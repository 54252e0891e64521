#include "model/values/FileTimePropertyValues.h"

#include "platform/text/NumberFormat.h"
#include "platform/time/LocalTime.h"

using namespace platform::time;
using platform::text::FormatZeroPadded;

namespace {

FileTime Given(const void* raw)
{
    return raw ? *static_cast<const FileTime*>(raw) : FileTime{};
}

} // namespace

SystemTime FileTimePropertyValue::LocalFields() const
{
    if (const auto local = UtcToLocal(instant))
        return *local;
    return FileTimeToSystemTime(instant).value_or(SystemTime{});
}

const FileTimePropertyValue* FileTimePropertyValue::Same(const PropertyValue& other) const
{
    return other.GetType() == GetType() ? dynamic_cast<const FileTimePropertyValue*>(&other) : nullptr;
}

bool FileTimePropertyValue::IsLess(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && CompareFileTime(instant, o->instant) < 0;
}

bool FileTimePropertyValue::IsGreater(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && CompareFileTime(instant, o->instant) > 0;
}

bool FileTimePropertyValue::IsEqual(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && CompareFileTime(instant, o->instant) == 0;
}

void DatePropertyValue::SetRawValue(const void* raw)
{
    // Local midnight of the day, so that dates compare by day. A day whose midnight lies outside
    // the range of instants keeps the value as given.
    const FileTime given = Given(raw);
    instant = LocalDayStart(given).value_or(given);
}

std::string DatePropertyValue::FormatText() const
{
    const SystemTime f = LocalFields();
    return FormatZeroPadded(f.year, 4) + "/" + FormatZeroPadded(f.month, 2) + "/" + FormatZeroPadded(f.day, 2);
}

void TimePropertyValue::SetRawValue(const void* raw)
{
    // The time of day on 1 January 2000, so that times compare by time of day.
    const FileTime given = Given(raw);
    instant = LocalTimeOfDayOn(given, 2000, 1, 1).value_or(given);
}

std::string TimePropertyValue::FormatText() const
{
    const SystemTime f = LocalFields();
    return FormatZeroPadded(f.hour, 2) + ":" + FormatZeroPadded(f.minute, 2) + ":" + FormatZeroPadded(f.second, 2);
}
