/*
 * Keeps the flag at exactly 0 or 1 and orders such values with false below true. Same gives null
 * for a value of another type code, and then less, greater and equal are all false.
 */
#include "model/values/BoolPropertyValue.h"

void BoolPropertyValue::SetRawValue(const void* raw)
{
    flag = raw != nullptr && *static_cast<const std::uint8_t*>(raw) != 0 ? 1 : 0;
}

const BoolPropertyValue* BoolPropertyValue::Same(const PropertyValue& other) const
{
    return other.GetType() == PropertyType::YesNo ? dynamic_cast<const BoolPropertyValue*>(&other) : nullptr;
}

bool BoolPropertyValue::IsLess(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && !flag && o->flag;
}

bool BoolPropertyValue::IsGreater(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && flag && !o->flag;
}

bool BoolPropertyValue::IsEqual(const PropertyValue& other) const
{
    const auto* o = Same(other);
    return o && (flag != 0) == (o->flag != 0);
}
