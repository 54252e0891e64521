/*
 * Turns paths into percent-encoded links and links back into paths. RelativeLink and LinkedPath
 * must be given the same folder for a relative link to lead back to its file.
 */
#include "merrowbind/xml/FileUrl.h"

#include "platform/text/PercentEncoding.h"

#include <filesystem>

namespace merrowbind::xml {

std::string PercentEncodePath(std::string_view path)
{
    return platform::text::PercentEncoded(path);
}

std::string FileUrl(std::string_view path)
{
    return "file://" + PercentEncodePath(path);
}

std::string RelativeLink(std::string_view path, std::string_view folder)
{
    if (!folder.empty() && path.substr(0, folder.size()) == folder)
        path.remove_prefix(folder.size());
    return PercentEncodePath(path);
}

std::optional<std::string> LinkedPath(std::string_view link, std::string_view folder)
{
    // Tested before decoding: a file named "file:x" is linked as "file%3Ax" and so isn't taken for
    // a URL.
    if (link.starts_with("file:"))
        return platform::text::FileUriPath(link);
    const std::string path = platform::text::PercentDecoded(link);
    if (path.starts_with('/'))
        return path;
    if (folder.empty() || path.empty())
        return std::nullopt;
    // With the folder "/a/b/", the link "../c%20d" gives "/a/b/../c d" and then "/a/c d".
    std::string joined = std::string(folder) + path;
    if (path.find("..") != std::string::npos)
        joined = std::filesystem::path(joined).lexically_normal().string();
    return joined;
}

} // namespace merrowbind::xml
