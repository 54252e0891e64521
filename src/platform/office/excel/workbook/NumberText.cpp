/*
 * Turns numbers into text and back without using the locale, so the decimal separator is a point
 * on any machine. The writers append to a string the caller owns, and the reading of doubles rests
 * on one strict parser, whose failure the lenient form turns into 0.
 */
#include "platform/office/excel/workbook/NumberText.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace platform::excel {

void AppendNumber(std::string& out, double value)
{
    if (!std::isfinite(value))
        value = 0; // a cell cannot hold infinity or NaN
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void AppendIndex(std::string& out, uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::string FormatNumber(double value)
{
    std::string out;
    AppendNumber(out, value);
    return out;
}

bool ReadNumber(std::string_view text, double& value)
{
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops short of the end, "1E999" reports a range error, and "inf" parses but is not
    // finite; all three are refused.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

double ParseNumber(std::string_view text)
{
    double value = 0;
    return ReadNumber(text, value) ? value : 0;
}

} // namespace platform::excel

namespace platform::excel {

uint32_t ParseUnsigned(std::string_view text)
{
    if (text.empty())
        return 0;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        // Capping at each step keeps the 64-bit product from overflowing, however many digits
        // follow.
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

} // namespace platform::excel
