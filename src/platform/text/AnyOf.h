// Whether a text holds any of a few characters. Export cells are checked for the few characters
// that need cleaning once per cell: a short cell is stepped through once, while a long one (most
// are paths) is searched for each character, which skips it far faster than a step per character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace platform::text {

inline bool HoldsAnyOf(std::string_view text, std::string_view characters)
{
    constexpr std::size_t ShortText = 32;
    if (text.size() <= ShortText)
        return std::any_of(text.begin(), text.end(), [characters](char c) {
            return std::any_of(characters.begin(), characters.end(), [c](char k) { return c == k; });
        });
    return std::any_of(characters.begin(), characters.end(),
                       [text](char c) { return text.find(c) != std::string_view::npos; });
}

} // namespace platform::text
