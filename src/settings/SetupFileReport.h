// What the start could not take of the setup file: the file itself when it could not be read, or
// the entries it could not use. The settings floor only gathers it; the program shows it once.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SetupFileReport {
    std::string Path;
    // Why the file could not be read. It is then kept as it is: nothing writes over it in this run.
    std::optional<std::string> Unreadable;
    // A readable file that gave no entry at all: the copy kept of it, or why none could be made.
    std::optional<std::string> KeptCopy;
    std::optional<std::string> CopyFailure;
    // Every entry that was left out, as the report shows it.
    std::vector<std::string> UnusedEntries;

    // Whether the setup file at the path is to be left as it is.
    bool Keeps(const std::string& path) const { return Unreadable.has_value() && path == Path; }
    // The one text for the user; empty when there is nothing to say.
    std::string Text() const;
};
