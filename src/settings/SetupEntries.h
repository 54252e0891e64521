// The entries of a restored setup text: "TAG=value;" each, the rest of its line ignored. The
// split needs nothing of the program, so it is read alone wherever the text comes from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SetupLine {
    static constexpr std::size_t MaxTagLength = 49;
    static constexpr std::size_t MaxValueLength = 511;
    std::string Tag;
    std::string Value;
};

// The entries in text order, read up to the text's terminator and never beyond its length. An
// entry longer than the line store holds is left out rather than cut.
std::vector<SetupLine> SplitSetupEntries(std::string_view text);
