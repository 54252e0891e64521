#include "platform/text/NumberFormat.h"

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
    return ToChars(value, std::chars_format::general, precision == 0 ? 1 : precision);
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (std::fabs(value) < 1e21)
        return ToChars(value, std::chars_format::fixed);
    return ToChars(value);
}

std::string FormatZeroPadded(std::int64_t value, int width)
{
    const bool negative = value < 0;
    std::string digits =
        negative ? FormatUInt(0 - static_cast<std::uint64_t>(value)) : FormatUInt(static_cast<std::uint64_t>(value));
    const int wanted = width - (negative ? 1 : 0);
    if (static_cast<int>(digits.size()) < wanted)
        digits.insert(0, static_cast<std::size_t>(wanted) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace platform::text
