/*
 * Merges formats property by property and converts colours between the 0x00BBGGRR number and
 * RRGGBB text, where red and blue change places.
 */
#include "platform/office/word/RunFormat.h"

#include <charconv>
#include <cstdio>

namespace platform::office::word {

namespace {

template <class T>
void Take(std::optional<T>& into, const std::optional<T>& from)
{
    // An unset property keeps the old value, while a set false replaces it, so a change can turn
    // bold off.
    if (from)
        into = from;
}

} // namespace

RunFormat RunFormat::With(const RunFormat& change) const
{
    RunFormat out = *this;
    Take(out.name, change.name);
    Take(out.halfPoints, change.halfPoints);
    Take(out.bold, change.bold);
    Take(out.italic, change.italic);
    Take(out.underline, change.underline);
    Take(out.color, change.color);
    return out;
}

std::string ColorToHex(uint32_t color)
{
    char text[8];
    // The low byte is red and goes first: 0x000000FF gives "FF0000". Six digits and the terminator
    // fit the eight bytes.
    std::snprintf(text, sizeof text, "%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

std::optional<uint32_t> ColorFromHex(std::string_view hex)
{
    if (hex.size() != 6)
        return std::nullopt;
    uint32_t rgb = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
    // Parsing stops at the first character that is no hex digit, so "12G456" ends early and gives
    // nullopt.
    if (ec != std::errc() || end != hex.data() + hex.size())
        return std::nullopt;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

} // namespace platform::office::word
