/*
 * Finds the Desktop folder by scanning the user-dirs file line by line and falls back to a folder
 * under the home directory. The overloads without arguments fill in the current user's file and
 * home from the environment and pass them to the ones that do the work.
 */
#include "platform/registry/UserDirs.h"

#include "platform/fs/Path.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace platform::registry {

namespace {

std::string CurrentHome()
{
    // An empty HOME counts as unset, and the password database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // getline leaves the CR of a CRLF line in place; it has to go or the closing quote would not
    // be the last character.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The file holds shell assignments: XDG_DESKTOP_DIR="$HOME/Desktop", the value quoted and either
// absolute or relative to $HOME.
std::optional<std::string> ParseDesktopLine(std::string_view line, const std::string& home)
{
    line = TrimBlanks(line);
    constexpr std::string_view prefix = "XDG_DESKTOP_DIR=";
    if (line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view value = line.substr(prefix.size());
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string out;
    if (value.substr(0, 5) == "$HOME") {
        out = home;
        value.remove_prefix(5);
    } else if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    // Only the text after $HOME is unescaped, so a backslash in the home path itself survives. For
    // example, /a\"b becomes /a"b.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    // Trailing slashes go, but the root folder stays "/".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace

std::string DefaultUserDirsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = (config && *config) ? std::string(config) : fs::JoinPath(CurrentHome(), ".config");
    return fs::JoinPath(folder, "user-dirs.dirs");
}

DesktopLocation FindDesktopFolder(const std::string& userDirsFile, const std::string& home)
{
    std::ifstream in(userDirsFile);
    std::string line;
    std::optional<std::string> found;
    while (in && std::getline(in, line)) {
        // The last well-formed entry wins, as with repeated shell assignments; a malformed line
        // after it does not undo it.
        if (auto folder = ParseDesktopLine(line, home))
            found = std::move(folder);
    }
    if (found)
        return {std::move(*found), true};
    return {fs::JoinPath(home, "Desktop"), false};
}

DesktopLocation FindDesktopFolder()
{
    return FindDesktopFolder(DefaultUserDirsFile(), CurrentHome());
}

std::string DesktopFolder(const std::string& userDirsFile, const std::string& home)
{
    return FindDesktopFolder(userDirsFile, home).path;
}

std::string DesktopFolder()
{
    return DesktopFolder(DefaultUserDirsFile(), CurrentHome());
}

} // namespace platform::registry
