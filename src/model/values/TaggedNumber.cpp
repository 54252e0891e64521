/*
 * Builds numbers whose kind names the union member that was set, and reads them back by that kind.
 */
#include "model/values/TaggedNumber.h"

TaggedNumber TaggedNumber::FromInt32(std::int32_t v)
{
    TaggedNumber n;
    n.kind = Signed32;
    // Clears all eight bytes before the four-byte member is set.
    n.value.int64 = 0;
    n.value.int32 = v;
    return n;
}

TaggedNumber TaggedNumber::FromUInt32(std::uint32_t v)
{
    TaggedNumber n;
    n.kind = Unsigned32;
    n.value.int64 = 0;
    n.value.uint32 = v;
    return n;
}

TaggedNumber TaggedNumber::FromInt64(std::int64_t v)
{
    TaggedNumber n;
    n.kind = Signed64;
    n.value.int64 = v;
    return n;
}

TaggedNumber TaggedNumber::FromDouble(double v)
{
    TaggedNumber n;
    n.kind = Real;
    n.value.real = v;
    return n;
}

long double TaggedNumber::Widened() const
{
    switch (kind) {
    case Signed32: return value.int32;
    case Unsigned32: return value.uint32;
    case Signed64: return static_cast<long double>(value.int64);
    case Real: return value.real;
    // The kind is a plain integer, so a number outside the enumeration can arrive here.
    default: return 0;
    }
}
