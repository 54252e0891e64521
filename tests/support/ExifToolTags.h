// Every tag exiftool reads of a file (exiftool -a -u -G1), and which of them a write changed: an
// impose must change the edited tags and those that follow them, nothing else.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunTool.h"

namespace testsupport {

// "Group:Tag" to its values in file order. The facts of the file system and of exiftool itself
// change with every write and are left out, and so are empty values: a writer that drops an empty
// field loses nothing.
inline std::map<std::string, std::vector<std::string>> ExifToolTags(const std::string& path)
{
    static const std::set<std::string> ignored = {"ExifTool", "System", "File", "Composite"};
    const std::string output = RunTool("exiftool -args -a -u -G1 -n " + ShellQuote(path)).output;
    std::map<std::string, std::vector<std::string>> tags;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        const auto equals = line.find('=');
        if (line.size() < 2 || line[0] != '-' || colon == std::string::npos || equals == std::string::npos
            || equals + 1 == line.size() || ignored.count(line.substr(1, colon - 1)))
            continue;
        tags[line.substr(1, equals - 1)].push_back(line.substr(equals + 1));
    }
    return tags;
}

// The tags whose values differ between the two readings, or that only one of them has.
inline std::set<std::string> ChangedTags(const std::map<std::string, std::vector<std::string>>& before,
                                         const std::map<std::string, std::vector<std::string>>& after)
{
    std::set<std::string> changed;
    for (const auto& [tag, values] : before)
        if (const auto now = after.find(tag); now == after.end() || now->second != values)
            changed.insert(tag);
    for (const auto& [tag, values] : after)
        if (!before.count(tag))
            changed.insert(tag);
    return changed;
}

// The one value exiftool gives the tag ("<none>" when it has none, the values joined by " | " when
// it has several).
inline std::string ExifToolValue(const std::map<std::string, std::vector<std::string>>& tags, const std::string& tag)
{
    const auto found = tags.find(tag);
    if (found == tags.end())
        return "<none>";
    std::string joined;
    for (const std::string& value : found->second)
        joined += (joined.empty() ? "" : " | ") + value;
    return joined;
}

} // namespace testsupport
