/*
 * Packs font settings into single entry values and takes the printing font apart again. The writer
 * and the parser of the printing font share one field order, so a change to one needs the same
 * change in the other. Numbers are read leniently: a field without a leading number becomes 0.
 */
#include "settings/SetupText.h"

#include "platform/text/Parse32.h"

namespace {

bool StandsAsItself(uint8_t byte)
{
    return byte != 0 && byte != ',' && byte != ';' && byte != '\n';
}

// Only the low eight bits are kept, so "256" gives 0.
uint8_t ByteOf(std::string_view text)
{
    return static_cast<uint8_t>(LeadingNumber(text));
}

} // namespace

int32_t LeadingNumber(std::string_view text)
{
    return platform::text::Atoi32(text);
}

// The parts are views into the value, which must outlive them. With at most 2 parts, "a,b,c" gives
// "a" and "b,c".
std::vector<std::string_view> SplitValue(std::string_view value, char separator, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const auto at = value.find(separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(value.substr(0, at));
        value.remove_prefix(at + 1);
    }
    parts.push_back(value);
    return parts;
}

std::string FontInfoValue(const FontDescription& f)
{
    std::string value;
    for (const int32_t number : {f.Height, f.Width, f.Escapement, f.Orientation, f.Weight, int32_t(f.Italic),
                                 int32_t(f.Underline), int32_t(f.StrikeOut), int32_t(f.CharSet),
                                 int32_t(f.OutPrecision), int32_t(f.ClipPrecision), int32_t(f.Quality)})
        value += std::to_string(number) + ",";
    if (StandsAsItself(f.PitchAndFamily))
        value += static_cast<char>(f.PitchAndFamily);
    else
        value += "#" + std::to_string(f.PitchAndFamily);
    return value + "," + f.FaceName;
}

std::optional<FontDescription> ParseFontInfoValue(std::string_view value)
{
    // The limit of 14 leaves commas in the face name alone, since the last part is not split.
    const auto parts = SplitValue(value, ',', 14);
    if (parts.size() < 14)
        return std::nullopt;
    FontDescription f;
    f.Height = LeadingNumber(parts[0]);
    f.Width = LeadingNumber(parts[1]);
    f.Escapement = LeadingNumber(parts[2]);
    f.Orientation = LeadingNumber(parts[3]);
    f.Weight = LeadingNumber(parts[4]);
    f.Italic = ByteOf(parts[5]);
    f.Underline = ByteOf(parts[6]);
    f.StrikeOut = ByteOf(parts[7]);
    f.CharSet = ByteOf(parts[8]);
    f.OutPrecision = ByteOf(parts[9]);
    f.ClipPrecision = ByteOf(parts[10]);
    f.Quality = ByteOf(parts[11]);
    const std::string_view pitch = parts[12];
    // "#44" is the byte 44, a comma. A lone '#' is the byte 35 standing as itself, hence the
    // length test.
    if (pitch.size() > 1 && pitch.front() == '#')
        f.PitchAndFamily = ByteOf(pitch.substr(1));
    else
        f.PitchAndFamily = pitch.empty() ? 0 : static_cast<uint8_t>(pitch.front());
    f.FaceName = std::string(parts[13].substr(0, FontDescription::MaxFaceLength));
    return f;
}

// Pure red at 10 points in Arial gives "Arial#255#100".
std::string FontColourValue(const FontChoice& font)
{
    // Written as the signed number the reader takes, so a colour read as "-256" is written as it
    // came instead of as a number past the reader's range.
    return font.Font.FaceName + "#" + std::to_string(static_cast<int32_t>(font.Colour)) + "#"
        + std::to_string(font.PointSize);
}
