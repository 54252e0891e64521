/*
 * Resolves a path to its canonical form, finds the mount that holds it and, when that mount is a
 * network file system, builds a name from the mount's source. Both public functions go through the
 * same lookup and hand its code on with an empty name unless it is NameFound.
 */
#include "platform/volume/NetworkName.h"

#include "platform/volume/DriveType.h"
#include "platform/volume/MountTable.h"

#include <filesystem>

namespace platform::volume {
namespace {

struct NetworkMount {
    std::uint32_t code = NameNotRedirected;
    MountEntry mount;
    std::string below; // the canonical path below the mount point, "" or starting with '/'
};

NetworkMount FindNetworkMount(std::string_view path)
{
    NetworkMount out;
    std::error_code ec;
    const std::string canonical = std::filesystem::canonical(std::filesystem::path(path), ec).string();
    if (path.empty() || ec) {
        out.code = NameBadDevice;
        return out;
    }
    const std::optional<MountEntry> mount = FindMount(canonical);
    if (!mount) {
        out.code = NameNoNetOrBadPath;
        return out;
    }
    if (!IsNetworkFileSystem(mount->fileSystem))
        return out;
    out.code = NameFound;
    out.mount = *mount;
    // A mount point of "/" is itself the leading separator, so cutting it off would turn "/a/b"
    // into "a/b"; the whole canonical path is taken instead, and nothing for "/" itself.
    if (mount->mountPoint != "/")
        out.below = canonical.substr(mount->mountPoint.size());
    else if (canonical != "/")
        out.below = canonical;
    return out;
}

std::string WithoutTrailingSlash(std::string text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

NetworkName GetUniversalName(std::string_view path)
{
    const NetworkMount found = FindNetworkMount(path);
    if (found.code != NameFound)
        return {found.code, {}};
    std::string name = WithoutTrailingSlash(found.mount.source) + found.below;
    // The canonical path has lost its trailing separator, so the path as given decides whether one
    // is added.
    if (path.ends_with('/') && !name.ends_with('/'))
        name += '/';
    return {NameFound, name};
}

NetworkName GetRemoteName(std::string_view path)
{
    const NetworkMount found = FindNetworkMount(path);
    if (found.code != NameFound)
        return {found.code, {}};
    return {NameFound, found.mount.source};
}

} // namespace platform::volume
