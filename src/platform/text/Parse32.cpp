/*
 * Reads a number from the start of a text in two steps: a scan finds where the number begins and
 * ends, then only that stretch is converted. The whole-number parsers share ScanSignedDigits and
 * Accumulate, and differ in their limits and in what a minus sign does. StrToDouble scans with
 * ScanDecimal and leaves the conversion to strtod_l. Atoi32, Atoi64 and Atof keep the value alone.
 */
#include "platform/text/Parse32.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace platform::text {

namespace {

// The digits lie in [digitsBegin, digitsEnd), offsets into the whole text with its white space and
// sign; equal offsets mean there is no number. "  -42x" gives negative, 3 and 5.
struct SignedDigits {
    bool negative = false;
    std::size_t digitsBegin = 0;
    std::size_t digitsEnd = 0;
};

SignedDigits ScanSignedDigits(std::string_view text)
{
    SignedDigits scan;
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        scan.negative = text[i] == '-';
        ++i;
    }
    scan.digitsBegin = scan.digitsEnd = i;
    while (scan.digitsEnd < text.size() && IsDigit(text[scan.digitsEnd]))
        ++scan.digitsEnd;
    return scan;
}

// Accumulates the digits up to `limit`; true when the magnitude went beyond it.
bool Accumulate(std::string_view digits, std::uint64_t limit, std::uint64_t& magnitude)
{
    magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            return true;
    }
    return false;
}

template <typename T>
Parsed<T> ParseSigned(std::string_view text)
{
    const SignedDigits scan = ScanSignedDigits(text);
    Parsed<T> result;
    if (scan.digitsEnd == scan.digitsBegin)
        return result;
    // Taken from the scan, so the whole run of digits counts as used even when Accumulate stops
    // early.
    result.consumed = scan.digitsEnd;
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // Two's complement reaches one further below zero: with 32 bits "-2147483648" fits, while
    // "2147483648" is cut to 2147483647 and reports the overflow.
    const std::uint64_t limit = scan.negative ? max + 1 : max;
    std::uint64_t magnitude = 0;
    if (Accumulate(text.substr(scan.digitsBegin, scan.digitsEnd - scan.digitsBegin), limit, magnitude)) {
        result.overflow = true;
        result.value = scan.negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else if (scan.negative) {
        result.value = static_cast<T>(0 - magnitude); // modular: -magnitude, also for the minimum
    } else {
        result.value = static_cast<T>(magnitude);
    }
    return result;
}

// The decimal number at the start of `text` (after white space): sign, digits, point, exponent.
std::size_t ScanDecimal(std::string_view text, std::size_t& begin)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    // ".5" and "5." pass, a sign or a point alone does not. 0 can stand for "no number" because a
    // number ends at 1 or later.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried with an index of its own and taken only if it has a digit: "1e+5"
        // is used whole, "1e+" only up to the "1".
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

locale_t CLocale()
{
    // Made on the first call and kept while the program runs; the initialization of a local static
    // is thread-safe.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

Parsed<std::int32_t> StrToLong32(std::string_view text)
{
    return ParseSigned<std::int32_t>(text);
}

Parsed<std::int64_t> StrToInt64(std::string_view text)
{
    return ParseSigned<std::int64_t>(text);
}

Parsed<std::uint32_t> StrToULong32(std::string_view text)
{
    const SignedDigits scan = ScanSignedDigits(text);
    Parsed<std::uint32_t> result;
    if (scan.digitsEnd == scan.digitsBegin)
        return result;
    result.consumed = scan.digitsEnd;
    std::uint64_t magnitude = 0;
    if (Accumulate(text.substr(scan.digitsBegin, scan.digitsEnd - scan.digitsBegin), 0xFFFF'FFFFu, magnitude)) {
        result.overflow = true;
        result.value = 0xFFFF'FFFFu;
    } else {
        const auto value = static_cast<std::uint32_t>(magnitude);
        // The limit applies to the magnitude before the sign does: "-1" gives 4294967295 without
        // overflow, while "-4294967296" overflows and gives the same value as without its sign.
        result.value = scan.negative ? static_cast<std::uint32_t>(0u - value) : value;
    }
    return result;
}

Parsed<double> StrToDouble(std::string_view text)
{
    std::size_t begin = 0;
    const std::size_t end = ScanDecimal(text, begin);
    Parsed<double> result;
    if (end == 0)
        return result;
    // The copy ends in the null strtod_l needs and holds only what the scan accepted: of "0x10"
    // just the "0" arrives, so no hexadecimal is read.
    const std::string number(text.substr(begin, end - begin));
    result.value = strtod_l(number.c_str(), nullptr, CLocale());
    result.consumed = end;
    // The scan lets no "inf" through, so infinity here means a number too large, such as "1e999".
    // One too small for a double is not reported.
    result.overflow = std::isinf(result.value);
    return result;
}

// An overflow shows only as the limit: "3000000000" gives 2147483647, just as that number itself
// would.
std::int32_t Atoi32(std::string_view text)
{
    return StrToLong32(text).value;
}

std::int64_t Atoi64(std::string_view text)
{
    return StrToInt64(text).value;
}

double Atof(std::string_view text)
{
    return StrToDouble(text).value;
}

} // namespace platform::text
