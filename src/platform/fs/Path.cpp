#include "platform/fs/Path.h"

namespace platform::fs {

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    const bool folderEnds = out.back() == PathSeparator;
    const bool nameStarts = !name.empty() && name.front() == PathSeparator;
    if (folderEnds && nameStarts)
        name.remove_prefix(1);
    else if (!folderEnds && !nameStarts)
        out += PathSeparator;
    out += name;
    return out;
}

std::string WithTrailingSeparator(std::string_view folder)
{
    std::string out(folder);
    if (out.empty() || out.back() != PathSeparator)
        out += PathSeparator;
    return out;
}

} // namespace platform::fs
