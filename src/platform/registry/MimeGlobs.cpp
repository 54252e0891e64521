/*
 * Collects file-name extensions from the desktop's MIME glob files. DefaultGlobsFiles works out
 * the paths from the environment; ExtensionKeys reads each file line by line, cuts out the glob
 * and keeps it if it is a plain extension. Results from all the files merge into one set, so file
 * order does not affect them.
 */
#include "platform/registry/MimeGlobs.h"

#include "platform/fs/Path.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>

namespace platform::registry {

namespace {

std::string EnvOr(const char* name, std::string_view fallback)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (value && *value) ? std::string(value) : std::string(fallback);
}

std::string HomeFolder()
{
    return EnvOr("HOME", "/");
}

// "weight:type:glob[:flags]" in globs2, "type:glob" in the older globs form.
std::string_view GlobOfLine(std::string_view line)
{
    // Two colons or more mean the newer form: "50:application/pdf:*.pdf" gives "*.pdf". With one
    // colon the rest of the line is the glob, and with none the empty result is turned down by
    // ExtensionOfGlob.
    const size_t first = line.find(':');
    if (first == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(first + 1);
    const size_t second = rest.find(':');
    if (second == std::string_view::npos)
        return rest;
    rest = rest.substr(second + 1);
    return rest.substr(0, rest.find(':'));
}

std::optional<std::string> ExtensionOfGlob(std::string_view glob)
{
    // Three characters is the least that leaves something after the dot, so "*." is refused.
    if (glob.size() < 3 || glob.substr(0, 2) != "*.")
        return std::nullopt;
    // Drops just the star, so "*.tar.gz" becomes ".tar.gz". Letter case is kept.
    const std::string_view extension = glob.substr(1);
    if (extension.find_first_of("*?[]\\") != std::string_view::npos)
        return std::nullopt;
    return std::string(extension);
}

} // namespace

std::vector<std::string> DefaultGlobsFiles()
{
    std::vector<std::string> files;
    files.push_back(fs::JoinPath(EnvOr("XDG_DATA_HOME", fs::JoinPath(HomeFolder(), ".local/share")), "mime/globs2"));
    // The views in the loop point into this string, so it must live as long as they do.
    const std::string all = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    std::string_view rest = all;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty entries, as in "/a::/b", are skipped and not taken as a folder.
        if (!dir.empty())
            files.push_back(fs::JoinPath(dir, "mime/globs2"));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return files;
}

std::optional<std::vector<std::string>> ExtensionKeys(const std::vector<std::string>& globsFiles)
{
    // The set does both the sorting and the removal of duplicates.
    std::set<std::string> keys;
    bool anyRead = false;
    for (const std::string& path : globsFiles) {
        std::ifstream in(path);
        if (!in)
            continue;
        // Opening a file is enough: one without usable globs gives an empty list, not nothing.
        anyRead = true;
        std::string line;
        while (std::getline(in, line)) {
            // Strips the carriage return of a CRLF line, which would otherwise end up in the
            // extension.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line.front() == '#')
                continue;
            if (auto extension = ExtensionOfGlob(GlobOfLine(line)))
                keys.insert(std::move(*extension));
        }
    }
    if (!anyRead)
        return std::nullopt;
    return std::vector<std::string>(keys.begin(), keys.end());
}

std::optional<std::vector<std::string>> ExtensionKeys()
{
    return ExtensionKeys(DefaultGlobsFiles());
}

} // namespace platform::registry
