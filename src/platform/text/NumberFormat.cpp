/*
 * Turns numbers into text through std::to_chars, which does not consult the locale. Infinities and
 * NaN are caught first and spelled by NonFinite; finite doubles go through a buffer that grows,
 * whole numbers through a fixed one. FormatZeroPadded writes the sign itself and leaves the zeros
 * and digits to PutZeroPadded.
 */
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace platform::text {

namespace {

template <typename... Args>
std::string ToChars(Args... args)
{
    // Fixed notation of 1e308 needs some 310 digits; grow until the text fits.
    std::vector<char> buffer(64);
    for (;;) {
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), args...);
        if (error == std::errc())
            return std::string(buffer.data(), end);
        buffer.resize(buffer.size() * 4);
    }
}

// A 64-bit whole number needs at most 20 characters with its sign.
template <typename Whole>
std::string WholeToChars(Whole value)
{
    std::array<char, 24> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

std::string NonFinite(double value)
{
    // A NaN compares false with every number, so its sign has to come from the sign bit.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

} // namespace

std::string FormatInt(std::int64_t value)
{
    return WholeToChars(value);
}

std::string FormatUInt(std::uint64_t value)
{
    return WholeToChars(value);
}

std::string FormatFixed(double value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    return ToChars(value, std::chars_format::fixed, precision);
}

std::string FormatGeneral(double value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // "%g" takes a precision of 0 as 1: 1234 then gives "1e+03".
    return ToChars(value, std::chars_format::general, precision == 0 ? 1 : precision);
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Without a format to_chars picks the shorter notation, "1e+20" for 1e20; asking for fixed
    // keeps the plain digits.
    if (std::fabs(value) < 1e21)
        return ToChars(value, std::chars_format::fixed);
    return ToChars(value);
}

std::string FormatZeroPadded(std::int64_t value, int width)
{
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest int64 has no positive counterpart: its magnitude comes
    // out as 2^63.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The sign counts towards the width: -5 at width 4 leaves three digits, "-005". The floor of 0
    // keeps a negative result from becoming a huge size_t.
    const auto wanted = static_cast<std::size_t>(std::max(width - (negative ? 1 : 0), 0));
    std::string text(1 + std::max<std::size_t>(wanted, 20), '\0');
    char* at = text.data();
    if (negative)
        *at++ = '-';
    text.resize(static_cast<std::size_t>(PutZeroPadded(at, magnitude, wanted) - text.data()));
    return text;
}

char* PutZeroPadded(char* at, std::uint64_t value, std::size_t width)
{
    std::array<char, 20> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    // The comparison guards the unsigned subtraction: 2024 at width 2 gets no zeros and keeps its
    // four digits, 7 gets one and reads "07".
    at = std::fill_n(at, width > count ? width - count : 0, '0');
    return std::copy(digits.data(), end, at);
}

} // namespace platform::text
