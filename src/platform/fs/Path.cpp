/*
 * Joins paths as plain text without looking at the disk; JoinPath passes an empty string to
 * JoinPathInto, which does the work.
 */
#include "platform/fs/Path.h"

namespace platform::fs {

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string out;
    JoinPathInto(out, folder, name);
    return out;
}

void JoinPathInto(std::string& out, std::string_view folder, std::string_view name)
{
    if (folder.empty()) {
        out.assign(name);
        return;
    }
    out.reserve(folder.size() + 1 + name.size());
    out.assign(folder);
    // An empty folder has already returned, so back() is valid. "/a/" with "/b" drops one slash
    // and "/a" with "b" gains one: both give "/a/b".
    const bool folderEnds = out.back() == PathSeparator;
    const bool nameStarts = !name.empty() && name.front() == PathSeparator;
    if (folderEnds && nameStarts)
        name.remove_prefix(1);
    else if (!folderEnds && !nameStarts)
        out += PathSeparator;
    out += name;
}

std::string WithTrailingSeparator(std::string_view folder)
{
    std::string out(folder);
    if (out.empty() || out.back() != PathSeparator)
        out += PathSeparator;
    return out;
}

} // namespace platform::fs
