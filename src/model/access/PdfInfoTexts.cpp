/*
 * Reads PDF date texts into UTC ticks and writes page sizes in inches. ParsePdfDate cuts the text
 * into fixed fields, then lets the zone decide the conversion: with an offset the fields go
 * through InstantInZone, without one through the local time rules. Bad digits do not stop the
 * parse; they give zero or an invalid field, and the time conversion decides whether the date
 * stands.
 */
#include "model/access/PdfInfoTexts.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/time/LocalTime.h"

namespace {

// A fixed-width field read as atoi reads it: leading blanks, a sign, then the digits up to the
// first other character; 0 when there are none.
int32_t ReadField(std::string_view text, std::size_t first, std::size_t width)
{
    // substr throws when the start lies past the end, so callers must check the length first.
    std::string_view field = text.substr(first, width);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    // from_chars accepts a minus sign but no plus, so the plus is removed here.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    int32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// Out-of-range fields are made invalid rather than wrapped into a valid time.
uint16_t Field(int32_t value)
{
    return value < 0 || value > 0xFFFF ? uint16_t{0xFFFF} : static_cast<uint16_t>(value);
}

// Two leading decimal digits, or nothing.
std::optional<int32_t> TwoDigits(std::string_view text)
{
    if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text[0]))
        || !std::isdigit(static_cast<unsigned char>(text[1])))
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// The fields are the wall time of a zone `offset` minutes east of UTC.
std::optional<platform::time::FileTime> InstantInZone(const platform::time::SystemTime& fields, int32_t offset)
{
    const std::optional<platform::time::FileTime> wall = platform::time::SystemTimeToFileTime(fields);
    if (!wall)
        return std::nullopt;
    // The fields are first converted as if they were UTC, then the offset is taken off: 12:00 at
    // +120 minutes is 10:00 UTC, at -300 it is 17:00.
    const int64_t shift = static_cast<int64_t>(offset) * 60 * static_cast<int64_t>(platform::time::TicksPerSecond);
    const int64_t ticks = static_cast<int64_t>(wall->ticks) - shift;
    // A time before tick zero would wrap to a huge value in the unsigned result.
    if (ticks < 0)
        return std::nullopt;
    return platform::time::FileTime{static_cast<uint64_t>(ticks)};
}

std::string Inches(int32_t points)
{
    std::array<char, 32> buffer{};
    // A point is 1/72 inch: 612 gives "8.5" and 595 gives "8.26". From 1000 inches on, the general
    // format turns to an exponent, as in "1e+03". to_chars writes no terminating zero, so the
    // returned end sets the length.
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), points / 72.0, std::chars_format::general, 3).ptr;
    return std::string(buffer.data(), end);
}

} // namespace

std::optional<int32_t> PdfZoneOffsetMinutes(std::string_view zone)
{
    if (zone.empty())
        return std::nullopt;
    if (zone.front() == 'Z' || zone.front() == 'z')
        return 0;
    if (zone.front() != '+' && zone.front() != '-')
        return std::nullopt;
    const int32_t sign = zone.front() == '-' ? -1 : 1;
    zone.remove_prefix(1);
    const std::optional<int32_t> hours = TwoDigits(zone);
    if (!hours || *hours > 23)
        return std::nullopt;
    zone.remove_prefix(2);
    // The apostrophe is optional: "+0530" and "+05'30'" both give 330, and "+05" alone gives 300.
    // What follows the minutes is not looked at.
    if (!zone.empty() && zone.front() == '\'')
        zone.remove_prefix(1);
    int32_t minutes = 0;
    if (!zone.empty()) {
        const std::optional<int32_t> given = TwoDigits(zone);
        if (!given || *given > 59)
            return std::nullopt;
        minutes = *given;
    }
    // The sign covers hours and minutes together: "-05'30'" is -330, not -270.
    return sign * (*hours * 60 + minutes);
}

std::optional<platform::time::FileTime> ParsePdfDate(std::string_view text)
{
    // "D:" and fourteen digits make 16 characters, so every field start below lies inside the
    // text, and substr(16) is at worst empty.
    if (text.size() <= 15 || !text.starts_with("D:"))
        return std::nullopt;
    platform::time::SystemTime fields;
    fields.year = Field(ReadField(text, 2, 4));
    fields.month = Field(ReadField(text, 6, 2));
    fields.day = Field(ReadField(text, 8, 2));
    fields.hour = Field(ReadField(text, 10, 2));
    fields.minute = Field(ReadField(text, 12, 2));
    fields.second = Field(ReadField(text, 14, 2));
    const std::optional<int32_t> offset = PdfZoneOffsetMinutes(text.substr(16));
    if (!offset)
        return platform::time::LocalToUtc(fields);
    return InstantInZone(fields, *offset);
}

std::string FormatPdfPageSize(int32_t x, int32_t y)
{
    return Inches(x) + " in x " + Inches(y) + " in";
}
