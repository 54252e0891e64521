// The content and raw form of a Number value: a kind and a value of that kind.
#pragma once

#include <cstdint>

struct TaggedNumber {
    enum Kind : std::int32_t {
        Signed32 = 0,
        Unsigned32 = 1,
        Signed64 = 2,
        Real = 3,
    };

    std::int32_t kind = Signed32;
    union {
        std::int32_t int32;
        std::uint32_t uint32;
        std::int64_t int64;
        double real;
    } value{.int64 = 0};

    static TaggedNumber FromInt32(std::int32_t v);
    static TaggedNumber FromUInt32(std::uint32_t v);
    static TaggedNumber FromInt64(std::int64_t v);
    static TaggedNumber FromDouble(double v);

    // The value widened by its kind; any other kind counts as 0.
    long double Widened() const;
};
