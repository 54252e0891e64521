// Number parsing as the C library does it where `long` is 32 bits wide: base 10, leading white
// space of the C locale skipped, an optional sign, then digits; the rest of the text is ignored.
// A value beyond the type's range gives the type's limit and reports the overflow (ERANGE there).
// Nothing here depends on errno or on the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::text {

template <typename T>
struct Parsed {
    T value = 0;
    bool overflow = false;    // the value was cut to a limit (ERANGE)
    std::size_t consumed = 0; // characters used; 0 when there was no number
};

// strtol(text, &end, 10) with a 32-bit long.
Parsed<std::int32_t> StrToLong32(std::string_view text);

// strtoul(text, &end, 10) with a 32-bit unsigned long: a leading "-" negates modulo 2^32.
Parsed<std::uint32_t> StrToULong32(std::string_view text);

// The 64-bit signed form of strtol.
Parsed<std::int64_t> StrToInt64(std::string_view text);

// strtod on the decimal forms (digits, a point, an exponent); "inf", "nan" and hexadecimal texts
// are no numbers. Overflow gives plus or minus infinity.
Parsed<double> StrToDouble(std::string_view text);

// atoi / atol (32 bits), _atoi64 and atof: the value of the parse above, 0 without a number.
std::int32_t Atoi32(std::string_view text);
std::int64_t Atoi64(std::string_view text);
double Atof(std::string_view text);

// White space as the C locale's isspace sees it.
constexpr bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace platform::text
