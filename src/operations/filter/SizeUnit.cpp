/*
 * Finds the unit written in a size text and scales a number by it. ParseSizeUnit isolates the
 * word, SizeUnitOfWord matches it and ScaleSize multiplies. A SizeUnit value doubles as the index
 * into both tables, so their order must follow the enum.
 */
#include "operations/filter/SizeUnit.h"

#include "platform/text/NumberFormat.h"
#include "shared/base/TextUtilities.h"

#include <array>
#include <limits>
#include <string>

namespace {

constexpr std::array<std::string_view, 4> UnitWords = {"Byte", "KB", "MB", "GB"};
constexpr std::array<int64_t, 4> Multipliers = {1, 1024, 0x100000, 0x40000000};
constexpr std::size_t LongestUnitToken = 51;

// strtok's first token: delimiters skipped in front, then up to the next delimiter.
std::string_view FirstToken(std::string_view text, std::string_view delimiters)
{
    const std::size_t start = text.find_first_not_of(delimiters);
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_first_of(delimiters, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

int64_t SizeUnitMultiplier(SizeUnit unit)
{
    const auto index = static_cast<std::size_t>(unit);
    // A value outside the enum counts as bytes; a negative one becomes a huge index and fails the
    // same test.
    return index < Multipliers.size() ? Multipliers[index] : 1;
}

std::string_view SizeUnitWord(SizeUnit unit)
{
    const auto index = static_cast<std::size_t>(unit);
    return index < UnitWords.size() ? UnitWords[index] : std::string_view("BYTE");
}

SizeUnit SizeUnitOfWord(std::string_view word)
{
    for (std::size_t i = 0; i < UnitWords.size(); ++i) {
        if (EqualsIgnoreCase(word, UnitWords[i]))
            return static_cast<SizeUnit>(i);
    }
    return SizeUnit::Byte;
}

SizeUnit ParseSizeUnit(std::string_view text, int64_t number)
{
    // For "100 KB" and 100 the delimiters are the digits 1 and 0, which leaves " KB" and, trimmed,
    // "KB". A text of those digits alone gives an empty token.
    const std::string digits = platform::text::FormatInt(number);
    const std::string_view token = FirstToken(text, digits);
    if (token.empty() || token.size() > LongestUnitToken)
        return SizeUnit::Byte;
    return SizeUnitOfWord(Trimmed(token));
}

int64_t ScaleSize(int64_t value, SizeUnit unit)
{
    if (value <= 0)
        return value;
    int64_t product = 0;
    // 3 with KB gives 3072; 8589934592 with GB would be 2^63, one too many, and gives the maximum.
    if (__builtin_mul_overflow(value, SizeUnitMultiplier(unit), &product))
        return std::numeric_limits<int64_t>::max();
    return product;
}
