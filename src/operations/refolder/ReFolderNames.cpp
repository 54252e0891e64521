/*
 * Text-only checks and clean-up of names and paths; the disk is not consulted, so symbolic links
 * are not resolved.
 */
#include "operations/refolder/ReFolderNames.h"

#include "shared/base/FileUtilities.h"

std::string ReFolderName(std::string_view name)
{
    std::string safe(name);
    ReplaceInvalidFileNameChars(safe, '_');
    if (safe == "." || safe == "..")
        safe.assign(safe.size(), '_');
    return safe;
}

bool IsPlainAbsolutePath(std::string_view path)
{
    if (path.size() < 2 || path.front() != '/')
        return false;
    std::size_t start = 1;
    // `<=` gives a trailing '/' one more pass: "/a/" ends with start 3 at size 3, finds an empty
    // step and is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsAtOrBelow(std::string_view path, std::string_view prefix)
{
    if (path.substr(0, prefix.size()) != prefix)
        return false;
    // With prefix "/a/b", "/a/b/c" passes and "/a/bc" fails. A prefix ending in '/' has already
    // closed its step.
    return path.size() == prefix.size() || path[prefix.size()] == '/' || (!prefix.empty() && prefix.back() == '/');
}
