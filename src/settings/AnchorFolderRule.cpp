/*
 * Turns folder settings and the program's own path into folder paths by text alone, without asking
 * the file system, so links are not followed and the folders need not exist.
 */
#include "settings/Anchor.h"

#include "platform/fs/Path.h"

#include <vector>

namespace {

using platform::fs::PathSeparator;

// Splits at every separator, drops empty components and lets each ".." take the one before it.
std::vector<std::string_view> FoldComponents(std::string_view text)
{
    // The views point into the caller's text, which must outlive the result.
    std::vector<std::string_view> kept;
    while (!text.empty()) {
        const auto end = text.find(PathSeparator);
        const std::string_view component = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (component.empty())
            continue;
        // A ".." with nothing left to remove is dropped, so "/a/../../b" becomes "/b".
        if (component == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(component);
    }
    return kept;
}

bool StartsWithDotFolder(std::string_view value)
{
    // The second character must be a separator, so "../x" and ".hidden" do not count as below the
    // application folder.
    return !value.empty() && value[0] == '.' && (value.size() == 1 || value[1] == PathSeparator);
}

std::string_view WithoutTrailing(std::string_view folder)
{
    if (!folder.empty() && folder.back() == PathSeparator)
        folder.remove_suffix(1);
    return folder;
}

} // namespace

std::string ResolveFolderPath(std::string_view applicationFolder, std::string_view value)
{
    std::string text;
    if (StartsWithDotFolder(value)) {
        // With "/opt/app/" and "./Work", the folder loses its separator and the value its dot,
        // giving "/opt/app/Work"; "." alone gives "/opt/app".
        text = WithoutTrailing(applicationFolder);
        value.remove_prefix(1);
    }
    text += value;
    // FoldComponents loses the leading separator, so it is noted here; a relative value such as
    // "Work" stays relative.
    const bool absolute = !text.empty() && text.front() == PathSeparator;
    std::string out = absolute ? std::string(1, PathSeparator) : std::string();
    for (const std::string_view component : FoldComponents(text)) {
        if (!out.empty() && out.back() != PathSeparator)
            out += PathSeparator;
        out += component;
    }
    return out;
}

std::string Anchor::ResolveFolderPath(std::string_view value) const
{
    return ::ResolveFolderPath(Folders.ApplicationFolder, value);
}

std::string ApplicationFolderOf(std::string_view programPath, std::string_view currentDirectory)
{
    if (programPath.empty() || programPath.front() != PathSeparator)
        return platform::fs::WithTrailingSeparator(currentDirectory);
    std::string_view folder = programPath.substr(0, programPath.rfind(PathSeparator) + 1);
    const std::string_view asCut = folder;
    // A build folder of the program stands for the folder above it (case-sensitive).
    constexpr std::string_view debug = "Debug/";
    constexpr std::string_view release = "Release/";
    if (folder.ends_with(debug))
        folder.remove_suffix(debug.size());
    // Tested on the uncut folder so that at most one level is removed: "/x/Release/Debug/" gives
    // "/x/Release/", not "/x/".
    if (asCut.ends_with(release))
        folder = asCut.substr(0, asCut.size() - release.size());
    return std::string(folder);
}
