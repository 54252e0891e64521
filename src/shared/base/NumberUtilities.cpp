/*
 * Inserts thousands separators, computes the width that separated numbers need, and checks typed
 * numbers by parsing them and comparing the printed form with the input. That round trip also
 * refuses leading zeros and integers too large for their kind, as neither prints back as typed.
 */
#include "shared/base/NumberUtilities.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"

#include <algorithm>

namespace {

int DecimalDigits(std::uint64_t value)
{
    int d = 1;
    while (value >= 10) {
        value /= 10;
        ++d;
    }
    return d;
}

bool OnlyDigits(std::string_view text)
{
    // An empty text passes here, as all_of is true for no characters; the round trip in
    // PrintsBackAs refuses it.
    return std::all_of(text.begin(), text.end(), platform::text::IsDigit);
}

// Digits with at most one point (a second point fails at once).
bool OnlyDigitsAndOnePoint(std::string_view text)
{
    int points = 0;
    for (char c : text) {
        if (c == '.' && ++points > 1)
            return false;
        if (c != '.' && !platform::text::IsDigit(c))
            return false;
    }
    return true;
}

// The value printed back as the runtime's conversion of the kind prints it, and whether it is in range.
bool PrintsBackAs(std::string_view text, std::int32_t kind)
{
    using namespace platform::text;
    switch (kind) {
    case NumberKindInt:
    case NumberKindLong: {
        const std::int32_t value = Atoi32(text);
        return value != 0 && FormatInt(value) == text;
    }
    case NumberKindInt64: {
        const std::int64_t value = Atoi64(text);
        return value != 0 && FormatInt(value) == text;
    }
    case NumberKindDouble: {
        const double value = Atof(text);
        return value != 0 && FormatGeneral(value, 20) == text && value >= 1.7e-308 && value <= 1.7e308;
    }
    default: return false;
    }
}

} // namespace

std::string InsertThousandsSeparators(std::string_view digits)
{
    const std::int64_t value = platform::text::Atoi64(digits);
    // Negating in unsigned arithmetic also gives the right magnitude for the smallest 64-bit
    // value, whose signed negation would overflow.
    const int d = DecimalDigits(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    if (d <= 3)
        return std::string(digits);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // The comma is written only once a further digit follows, so "123456" gives "123,456"
        // without a leading comma.
        if (count == 3) {
            out += ',';
            count = 0;
        }
        out += *it;
        ++count;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::int64_t SeparatedNumberWidth(std::int32_t n)
{
    if (n < 1)
        return n;
    const std::int64_t w = std::int64_t{n} + DecimalDigits(static_cast<std::uint64_t>(n));
    if (w <= 3)
        return w;
    // One separator per full group of three, less one when the leftmost group is full: n = 10
    // gives w = 10 + 2 = 12, and 12 + 4 - 1 = 15.
    return w + w / 3 - (w % 3 == 0 ? 1 : 0);
}

bool IsValidNumberText(std::string_view text, std::int32_t kind)
{
    if (kind < NumberKindInt || kind > NumberKindDouble)
        return false;
    const bool shapeOk = kind == NumberKindDouble ? OnlyDigitsAndOnePoint(text) : OnlyDigits(text);
    return shapeOk && PrintsBackAs(text, kind);
}
