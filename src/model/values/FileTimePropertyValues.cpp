#include "model/values/FileTimePropertyValues.h"

#include "platform/text/NumberFormat.h"
#include "platform/time/LocalTime.h"

#include <array>

using namespace platform::time;
using platform::text::PutZeroPadded;

namespace {

FileTime Given(const void* raw)
{
    return raw ? *static_cast<const FileTime*>(raw) : FileTime{};
}

// Three fields with a separator between them, the first at least `firstWidth` digits and the
// others two: a date or a time is written for every row of an export, and one small buffer
// spares the general formatting its strings.
std::string ThreeFields(std::uint16_t first, std::size_t firstWidth, char separator, std::uint16_t second,
                        std::uint16_t third)
{
    std::array<char, 24> text{};
    char* at = PutZeroPadded(text.data(), first, firstWidth);
    *at++ = separator;
    at = PutZeroPadded(at, second, 2);
    *at++ = separator;
    at = PutZeroPadded(at, third, 2);
    return std::string(text.data(), at);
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
    return ThreeFields(f.year, 4, '/', f.month, f.day);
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
    return ThreeFields(f.hour, 2, ':', f.minute, f.second);
}
