// The entries of a restored setup text: "TAG=value;" a line each, the rest of its line ignored.
// The split needs nothing of the program, so it is read alone wherever the text comes from.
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

// The whole entries in text order, and the text that holds no whole entry: a line without '=', an
// entry without its ';' (cut off, or run into the next line's tag), an entry past the line store's
// size or holding a NUL, a second entry on one line. The text's terminating NULs end it; a NUL
// before them spoils only the entry it stands in.
struct SetupEntries {
    std::vector<SetupLine> Lines;
    std::vector<std::string> Unreadable;
    // Whether the text's first line does not begin as every entry does, with '$': the mark of a
    // file cut at its start.
    bool BeginsDamaged = false;
};
SetupEntries SplitSetupText(std::string_view text);

// The whole entries alone.
std::vector<SetupLine> SplitSetupEntries(std::string_view text);

// A piece of a setup text as a report shows it: control characters as '?', cut after 80
// characters.
std::string ShownSetupText(std::string_view text);
