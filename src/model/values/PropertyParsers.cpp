/*
 * Turns attribute text into typed values, giving nothing where the text is refused. The
 * single-type parsers call one 32-bit, 64-bit or floating-point conversion and treat certain
 * results as failure. ParseNumberText chooses among those conversions by the look of the text,
 * while the yes/no and date parsers match fixed forms. Number, yes/no and date texts are trimmed
 * here first; the others go to the conversion as they came.
 */
#include "model/values/PropertyParsers.h"

#include "platform/text/Parse32.h"
#include "platform/time/LocalTime.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace platform::text;

namespace {

constexpr std::int32_t LongMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t LongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t ULongMax = std::numeric_limits<std::uint32_t>::max();

// An empty text and a lone "-" pass too, since all_of holds for no characters. "+3", "1.5" and
// "1e3" do not pass and are read as real numbers.
bool DigitsAfterOptionalMinus(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// An integer text that hit a 32-bit limit: 64 bits when it really went beyond 32.
std::optional<TaggedNumber> Wider(std::string_view text, bool overflowed)
{
    // No overflow means the text was the limit itself, which is refused: "4294967295" gives
    // nothing, while "4294967296" goes on to become a Signed64.
    if (!overflowed)
        return std::nullopt;
    const std::int64_t value = Atoi64(text);
    if (value == 0)
        return std::nullopt;
    return TaggedNumber::FromInt64(value);
}

} // namespace

std::optional<std::int32_t> ParseLongText(std::string_view text)
{
    const std::int32_t value = StrToLong32(text).value;
    // An overflowing text comes back as one of the limits, so a result equal to a limit is taken
    // as overflow.
    if (value == LongMax || value == LongMin)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseULongText(std::string_view text)
{
    const std::uint32_t value = StrToULong32(text).value;
    if (value == ULongMax)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInt64Text(std::string_view text)
{
    const std::int64_t value = Atoi64(text);
    // The conversion answers 0 for a text without a number, so zero stands for failure and a plain
    // "0" is refused with it.
    if (value == 0)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDoubleText(std::string_view text)
{
    const double value = StrToDouble(text).value;
    // A number too large for a double, such as "1e999", ends up here as infinity. NaN is not
    // infinite and passes.
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<TaggedNumber> ParseNumberText(std::string_view original)
{
    const std::string text = Trimmed(original);
    // The sign picks the kind: "-5" becomes Signed32, "5" becomes Unsigned32 and "5.0" becomes
    // Real.
    if (DigitsAfterOptionalMinus(text)) {
        // The overflow of the 32-bit parse itself decides, never a stale error number.
        if (!text.empty() && text.front() == '-') {
            const auto parsed = StrToLong32(text);
            if (parsed.value != LongMax && parsed.value != LongMin)
                return TaggedNumber::FromInt32(parsed.value);
            return Wider(text, parsed.overflow);
        }
        const auto parsed = StrToULong32(text);
        if (parsed.value != ULongMax)
            return TaggedNumber::FromUInt32(parsed.value);
        return Wider(text, parsed.overflow);
    }
    const double value = StrToDouble(text).value;
    if (std::isinf(value))
        return std::nullopt;
    return TaggedNumber::FromDouble(value);
}

std::optional<std::uint8_t> ParseYesNoText(std::string_view original)
{
    const std::string text = Trimmed(original);
    for (const char* yes : {"true", "yes", "1"})
        if (EqualsIgnoreCase(text, yes))
            return 1;
    for (const char* no : {"false", "no", "0"})
        if (EqualsIgnoreCase(text, no))
            return 0;
    return std::nullopt;
}

std::optional<platform::time::FileTime> ParseDateText(std::string_view original)
{
    const std::string text = Trimmed(original);
    // The length is tested first, so positions 4 and 7 exist when they are read. It also refuses
    // "2024/3/5", which lacks the leading zeros.
    if (text.size() != 10 || text[4] != '/' || text[7] != '/')
        return std::nullopt;
    const std::string_view view(text);
    // Clamping comes before the narrowing cast, which would wrap: the month in "2024/-1/05"
    // becomes 0, not 65535.
    const auto field = [](std::int32_t v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 65535)); };
    platform::time::SystemTime local;
    // Each number ends at the next slash, so the views need only the right start, not an end.
    local.year = field(Atoi32(view.substr(0)));
    local.month = field(Atoi32(view.substr(5)));
    local.day = field(Atoi32(view.substr(8)));
    return platform::time::LocalToUtc(local);
}
