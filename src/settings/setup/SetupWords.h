// Settings whose value is one of a few words.
#pragma once

#include "settings/Parser.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

using SetupWord = std::pair<std::string_view, int32_t>;

// The number of the matching word; a word the list does not hold refuses the entry, and the field
// keeps its value.
inline void ReadSetupWord(Parser& parser, int32_t& field, std::string_view value, std::span<const SetupWord> words)
{
    for (const auto& [word, number] : words) {
        if (value == word) {
            field = number;
            return;
        }
    }
    parser.Reject();
}

inline constexpr SetupWord TraversalWords[] = {{"SIMPLE", 1}, {"RECURSIVE", 2}};

// A walk of the one folder is written SIMPLE; every other mode walks its subfolders.
inline std::string_view TraversalWord(int32_t mode)
{
    return mode == 1 ? "SIMPLE" : "RECURSIVE";
}
