#include "model/PdfInfoTexts.h"

#include <array>
#include <charconv>

#include "platform/time/LocalTime.h"

namespace {

// A fixed-width field read as atoi reads it: leading blanks, a sign, then the digits up to the
// first other character; 0 when there are none.
int32_t ReadField(std::string_view text, std::size_t first, std::size_t width)
{
    std::string_view field = text.substr(first, width);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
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

std::string Inches(int32_t points)
{
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), points / 72.0,
                                   std::chars_format::general, 3).ptr;
    return std::string(buffer.data(), end);
}

} // namespace

std::optional<platform::time::FileTime> ParsePdfDate(std::string_view text)
{
    if (text.size() <= 15 || !text.starts_with("D:"))
        return std::nullopt;
    platform::time::SystemTime local;
    local.year = Field(ReadField(text, 2, 4));
    local.month = Field(ReadField(text, 6, 2));
    local.day = Field(ReadField(text, 8, 2));
    local.hour = Field(ReadField(text, 10, 2));
    local.minute = Field(ReadField(text, 12, 2));
    local.second = Field(ReadField(text, 14, 2));
    return platform::time::LocalToUtc(local);
}

std::string FormatPdfPageSize(int32_t x, int32_t y)
{
    return Inches(x) + " in x " + Inches(y) + " in";
}
