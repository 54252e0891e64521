// The character formatting of a run: each property is either set on the run or left to the
// document's Normal style (Times New Roman, 12 points, regular, automatic colour).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::office::word {

struct RunFormat {
    std::optional<std::string> name;
    std::optional<int> halfPoints;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<uint32_t> color; // 0x00BBGGRR, as the font dialog gives it

    bool operator==(const RunFormat&) const = default;

    // This format with every property the change sets taken from the change.
    RunFormat With(const RunFormat& change) const;
};

inline constexpr std::string_view NormalFontName = "Times New Roman";
inline constexpr int NormalHalfPoints = 24;

// "RRGGBB" of a 0x00BBGGRR colour, and back (nullopt for a text that is not six hex digits).
std::string ColorToHex(uint32_t color);
std::optional<uint32_t> ColorFromHex(std::string_view hex);

} // namespace platform::office::word
