/*
 * Writes the number values as text and holds the working parts of the tagged one, whose kind
 * travels with its value. Storing rebuilds the number by its kind, formatting picks the formatter
 * by that kind, and comparing goes through a widened form so that different kinds can meet.
 */
#include "model/values/NumberPropertyValues.h"

#include "platform/text/NumberFormat.h"

using namespace platform::text;

std::string IntPropertyValue::FormatText() const
{
    return FormatInt(value);
}

std::string LongPropertyValue::FormatText() const
{
    return FormatInt(value);
}

std::string ULongPropertyValue::FormatText() const
{
    return FormatUInt(value);
}

std::string Int64PropertyValue::FormatText() const
{
    return FormatInt(value);
}

std::string DoublePropertyValue::FormatText() const
{
    return FormatShortest(value);
}

void NumberPropertyValue::SetRawValue(const void* raw)
{
    const TaggedNumber given = raw ? *static_cast<const TaggedNumber*>(raw) : TaggedNumber{};
    // Only the member that the kind names is read, and the stored kind is one of the four that
    // FormatText knows.
    switch (given.kind) {
    case TaggedNumber::Signed32: number = TaggedNumber::FromInt32(given.value.int32); break;
    case TaggedNumber::Unsigned32: number = TaggedNumber::FromUInt32(given.value.uint32); break;
    case TaggedNumber::Signed64: number = TaggedNumber::FromInt64(given.value.int64); break;
    case TaggedNumber::Real: number = TaggedNumber::FromDouble(given.value.real); break;
    default: number = TaggedNumber::FromInt32(0); break;
    }
}

std::string NumberPropertyValue::FormatText() const
{
    switch (number.kind) {
    case TaggedNumber::Signed32: return FormatInt(number.value.int32);
    case TaggedNumber::Unsigned32: return FormatUInt(number.value.uint32);
    case TaggedNumber::Signed64: return FormatInt(number.value.int64);
    case TaggedNumber::Real: return FormatShortest(number.value.real);
    default: return {};
    }
}

const NumberPropertyValue* NumberPropertyValue::Same(const PropertyValue& other) const
{
    // Only another Number matches: an Int holding 5 is neither less than, greater than nor equal
    // to a Number holding 5.
    return other.GetType() == PropertyType::Number ? dynamic_cast<const NumberPropertyValue*>(&other) : nullptr;
}

bool NumberPropertyValue::IsLess(const PropertyValue& other) const
{
    // The stored members cannot be compared directly, since the two sides may differ in kind; a
    // Signed32 5 and an Unsigned32 5 have to come out equal.
    const auto* o = Same(other);
    return o && number.Widened() < o->number.Widened();
}

bool NumberPropertyValue::IsGreater(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && number.Widened() > o->number.Widened();
}

bool NumberPropertyValue::IsEqual(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && number.Widened() == o->number.Widened();
}
