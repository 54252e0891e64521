/*
 * Translates between the typed values of a property set and the catalogue's number, text, yes/no
 * and date values. Reading goes through CompoundCustomValueOf, writing through CompoundStoredForm,
 * and CompoundValueUnchanged reads the stored value again to tell whether a write is needed. Dates
 * are the delicate part, since DayOrInstant and StoredDay must undo each other for a calendar day
 * to survive a read and a write in any time zone.
 */
#include "model/kinds/CompoundCustomValue.h"

#include <cstdio>

#include "model/attributes/AttributeDefinition.h"
#include "model/values/PropertyValue.h"
#include "platform/time/LocalTime.h"
#include "shared/base/WideText.h"

namespace st = platform::storage;
using platform::time::FileTime;

namespace {

// File times count steps of 100 nanoseconds: 86400 seconds times 10000000.
constexpr std::uint64_t TicksPerDay = 864000000000ULL;

// The high half is widened to 64 bits before the shift, as shifting it by 32 in its own type would
// be undefined. High 1 and low 5 give 4294967301.
FileTime TimeOf(st::FILETIME time)
{
    return {(std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime};
}

st::FILETIME StoredTime(FileTime time)
{
    return {static_cast<uint32_t>(time.ticks), static_cast<uint32_t>(time.ticks >> 32)};
}

// A date kept at midnight UTC is a day, not an instant: held as the local midnight of that day,
// so that it shows as that day west of UTC too. Written back, a held day is again midnight UTC.
FileTime DayOrInstant(FileTime time)
{
    // Any remainder means a time of day, so the value is an instant and stays as it is. Otherwise
    // the UTC fields are read again as local time: midnight UTC of 15 January, five hours west of
    // UTC, becomes 05:00 UTC of that day, which is local midnight. If a conversion fails, the time
    // is kept unchanged.
    if (time.ticks % TicksPerDay != 0)
        return time;
    const auto fields = platform::time::FileTimeToSystemTime(time);
    const auto local = fields ? platform::time::LocalToUtc(*fields) : std::nullopt;
    return local.value_or(time);
}

// Takes the local calendar date and drops the time of day. In the zone five hours west, 05:00 UTC
// of 15 January is local 15 January and is stored as 00:00 UTC of 15 January. A time that cannot
// be converted is returned as held.
FileTime StoredDay(FileTime heldDay)
{
    const auto local = platform::time::UtcToLocal(heldDay);
    if (!local)
        return heldDay;
    platform::time::SystemTime day{};
    day.year = local->year;
    day.month = local->month;
    day.day = local->day;
    return platform::time::SystemTimeToFileTime(day).value_or(heldDay);
}

std::string TypeText(const st::PROPVARIANT& value)
{
    switch (value.vt()) {
    case st::VT_BSTR: return "VT_BSTR";
    case st::VT_BLOB: return "VT_BLOB [" + std::to_string(value.GetBlobSize().value_or(0)) + "]";
    case st::VT_STREAM: return "VT_STREAM";
    case st::VT_STORAGE: return "VT_STORAGE";
    case st::VT_STREAMED_OBJECT: return "VT_STREAMED_OBJECT";
    case st::VT_STORED_OBJECT: return "VT_STORED_OBJECT";
    case st::VT_BLOB_OBJECT: return "VT_BLOB_OBJECT";
    case st::VT_CF: return "VT_CF";
    case st::VT_CLSID: return "VT_CLSID";
    case st::VT_VECTOR: return "VT_VECTOR";
    default: break;
    }
    // Types without a name above show as their bare hexadecimal code, so type 19 gives "13".
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value.vt()));
    return hex;
}

} // namespace

// The pointer leads into this object, so it is good only while the object lives and its value is
// not changed. What it points to depends on the type, which the reader must check before casting.
const void* CompoundCustomValue::Raw() const
{
    switch (type) {
    case PropertyType::Number: return &number;
    case PropertyType::Text: return text.c_str();
    case PropertyType::YesNo: return &flag;
    case PropertyType::Date: return &time;
    default: return nullptr;
    }
}

std::optional<std::string> CompoundText(const st::PROPVARIANT& value)
{
    if (const std::string* text = value.GetLPSTR())
        return *text;
    if (const std::u16string* wide = value.GetLPWSTR())
        return WideChar2MultiByte(*wide);
    return std::nullopt;
}

std::optional<CompoundCustomValue> CompoundCustomValueOf(const st::PROPVARIANT& value)
{
    CompoundCustomValue custom;
    if (auto v = value.GetI2()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt32(*v);
    } else if (auto v4 = value.GetI4()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt32(*v4);
    } else if (auto r8 = value.GetR8()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromDouble(*r8);
    } else if (auto i8 = value.GetI8()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt64(*i8);
    } else if (auto flag = value.GetBool()) {
        custom.type = PropertyType::YesNo;
        // VARIANT_TRUE is -1; folding it to 1 lets CompoundValueUnchanged compare the flag with
        // the held byte.
        custom.flag = *flag != 0 ? 1 : 0;
    } else if (auto time = value.GetFiletime()) {
        custom.type = PropertyType::Date;
        custom.time = DayOrInstant(TimeOf(*time));
    } else if (auto text = CompoundText(value)) {
        custom.type = PropertyType::Text;
        custom.text = *text;
    } else if (value.vt() == st::VT_EMPTY || value.vt() == st::VT_NULL) {
        // Empty values are told apart before the last branch, which would otherwise turn them into
        // a text naming their type.
        return std::nullopt;
    } else {
        custom.type = PropertyType::Text;
        custom.text = TypeText(value);
    }
    return custom;
}

st::PROPVARIANT CompoundStoredForm(const AttributeDefinition& definition, const PropertyValue* value)
{
    if (!value)
        return st::PROPVARIANT();
    const void* raw = value->GetRawValue();
    switch (definition.GetValueType()) {
    case PropertyType::Number: {
        const auto& number = *static_cast<const TaggedNumber*>(raw);
        // The kind says which member of the union is valid, so it is tested before any is read. A
        // number read from a 16-bit property has no kind of its own here and is written as I4.
        if (number.kind == TaggedNumber::Signed64)
            return st::PROPVARIANT::I8(number.value.int64);
        if (number.kind == TaggedNumber::Real)
            return st::PROPVARIANT::R8(number.value.real);
        return st::PROPVARIANT::I4(number.value.int32);
    }
    case PropertyType::Text: return st::PROPVARIANT::LPSTR(static_cast<const char*>(raw));
    case PropertyType::YesNo:
        return st::PROPVARIANT::Bool(*static_cast<const uint8_t*>(raw) ? st::VARIANT_TRUE : st::VARIANT_FALSE);
    case PropertyType::Date:
        return st::PROPVARIANT::Filetime(StoredTime(StoredDay(*static_cast<const FileTime*>(raw))));
    default: return st::PROPVARIANT();
    }
}

// A type other than the definition's counts as changed, as does a stored value that is empty,
// because the held raw value may only be cast once the types agree. For dates only the day counts:
// with 15 January held, a stored 14:30 local time on that day is unchanged, so its time of day is
// not overwritten by a bare date.
bool CompoundValueUnchanged(const AttributeDefinition& definition, const PropertyValue& held,
                            const st::PROPVARIANT& stored)
{
    const auto current = CompoundCustomValueOf(stored);
    if (!current || current->type != definition.GetValueType())
        return false;
    const void* raw = held.GetRawValue();
    switch (current->type) {
    case PropertyType::Number: return current->number.Widened() == static_cast<const TaggedNumber*>(raw)->Widened();
    case PropertyType::Text: return current->text == static_cast<const char*>(raw);
    case PropertyType::YesNo: return current->flag == *static_cast<const uint8_t*>(raw);
    case PropertyType::Date: {
        // Held dates are local days: the stored instant is unchanged when it falls on that day.
        const auto day = platform::time::LocalDayStart(current->time);
        return day && day->ticks == static_cast<const FileTime*>(raw)->ticks;
    }
    default: return false;
    }
}
